# Selvane: `make run` builds and starts the program; `make test` runs every test headless.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= 3
# The application folder, which holds the user's data files: outside the checkout, so that
# cleaning, cloning or deleting the checkout never takes them. It is ~/Selvane; APP_DIR=... on the
# command line chooses another. Make would read a "$" in either name as its own, so the recipes
# take the folder from the environment, where the shell finds it as the person wrote it: HOME as
# it came, and APP_DIR unexpanded as SELVANE_APP_DIR.
SELVANE_APP_DIR := $(if $(filter command line,$(origin APP_DIR)),$(value APP_DIR))
export SELVANE_APP_DIR
# Make would expand APP_DIR to hand it to the recipes, running any "$(shell ...)" in the name.
unexport APP_DIR
app_dir := "$${SELVANE_APP_DIR:-$$HOME/Selvane}"
# Where earlier versions kept it, inside the checkout: its files are copied to APP_DIR the first time.
OLD_APP_DIR := Selvane

.PHONY: run test bench fuzz deps release app clean format

# SKIP_DEPS=1 builds with what the system has, for systems without apt.
deps:
ifeq ($(SKIP_DEPS),)
	@scripts/install-deps.sh
endif

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Staged into its folder, and put into the desktop's applications menu.
app: release
	@scripts/stage-app.sh $(RELEASE_DIR)/Selvane $(app_dir) $(OLD_APP_DIR)
	@scripts/install-desktop-entry.sh $(app_dir)

run: app
	cd -- $(app_dir) && ./Selvane

test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The pieces in-process, then start-up as a person meets it, on a private desktop, until the song
# window shows what the person came for, beside a bare Qt window (the floor) and the release program
# of BASELINE (a commit; by default the standing one bench/baseline names, built in build/baseline)
# in the same rounds. BENCH_SONGS: the large libraries; BENCH_RUNS: the least rounds, BENCH_MAX_RUNS
# the most, taken while a limit is undecided.
BASELINE ?=
BENCH_SONGS ?= 10000,100000
BENCH_RUNS ?= 8
BENCH_MAX_RUNS ?= 96
bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target selvane-bench selvane-app make-backdrops selvane-startup-bench
	baseline=$$(JOBS=$(JOBS) scripts/bench-baseline.sh $(BASELINE)) || exit 1; \
	status=0; $(BENCH_DIR)/selvane-bench || status=$$?; \
	tests/scripts/on-desktop.sh $(BENCH_DIR)/selvane-startup-bench --runs $(BENCH_RUNS) --max-runs $(BENCH_MAX_RUNS) \
	    --songs $(BENCH_SONGS) $(BENCH_DIR)/Selvane --baseline $$baseline || status=$$?; exit $$status

# Each reader's fuzz target for FUZZ_SECONDS (FUZZ_JOBS at once), then the coverage of its files.
fuzz:
ifeq ($(SKIP_DEPS),)
	@scripts/install-deps.sh fuzz
endif
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target selvane-fuzz
	cmake --preset fuzz-coverage
	cmake --build --preset fuzz-coverage -j $(JOBS) --target selvane-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) scripts/fuzz.sh build/fuzz build/fuzz-coverage

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
