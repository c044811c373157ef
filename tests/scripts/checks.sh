# Sourced by the script tests. `check WHAT COMMAND...` runs the command and, when it fails, says
# what failed and counts it in `failures`, so that one test script reports every failing check.
failures=0
check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
