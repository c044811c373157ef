#!/usr/bin/env bash
# Staging puts three backdrop pictures of our own into a new "Images" folder of the application
# folder, and never changes an "Images" folder that is there already. The application folder lies
# outside the checkout, under any name; one an earlier version kept inside it is copied to the new
# place once.
#
#     stage-app-test.sh STAGE_SCRIPT MAKE_BACKDROPS
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
. "$(dirname "${BASH_SOURCE[0]}")/app-folders.sh"
stage=$1
tool=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" # no resources/ here: the help folder is not this test's

# A build folder as staging finds it: the program with the tool beside it.
build() {
    mkdir -p "$1"
    echo program >"$1/Selvane"
}
build bin
ln -s "$tool" bin/make-backdrops

# A 1024 x 768 colour JPEG: the start and end markers, and a baseline frame of 768 lines of 1024
# samples in three components.
is_backdrop() {
    local hex
    hex=$(od -An -tx1 -v "$1" | tr -d ' \n')
    [[ $hex == ffd8ff* && $hex == *ffd9 && $hex == *ffc00011080300040003* ]] && [ "$(stat -c %s "$1")" -gt 4096 ]
}
listing() { (cd "$1" && find . -mindepth 1 -printf '%p %s %T@\n' | sort); }
no_leftovers() { [ -z "$(find "$1" -maxdepth 1 -name '.Images.*')" ]; }

# A new application folder gets the three pictures.
bash "$stage" bin/Selvane app
check "three pictures by name" [ "$(ls app/Images)" = $'Blue dawn.jpg\nEvening gold.jpg\nStill green.jpg' ]
for picture in app/Images/*; do
    check "$picture is a 1024 x 768 JPEG" is_backdrop "$picture"
done
differ() { ! cmp -s "$1" "$2"; }
check "the pictures differ" differ "app/Images/Blue dawn.jpg" "app/Images/Evening gold.jpg"
check "the pictures differ" differ "app/Images/Evening gold.jpg" "app/Images/Still green.jpg"
check "no work folder left" no_leftovers app
mkdir plain
check "the folder has the usual permissions" [ "$(stat -c %a app/Images)" = "$(stat -c %a plain)" ]

# Staging again leaves them as they are.
before=$(listing app/Images)
sleep 0.01
bash "$stage" bin/Selvane app
check "a second staging changes nothing" [ "$(listing app/Images)" = "$before" ]

# A user's own folder, or anything else named "Images", is left alone.
mkdir -p own/Images
echo mine >"own/Images/My photo.jpg"
before=$(listing own/Images)
bash "$stage" bin/Selvane own
check "the user's folder keeps only its own" [ "$(listing own/Images)" = "$before" ]
mkdir -p linked
ln -s elsewhere linked/Images
bash "$stage" bin/Selvane linked
check "a link named Images stays a link" [ -L linked/Images ]
check "nothing made where the link points" [ ! -e linked/elsewhere ]

# When the pictures cannot be made, the program is still staged, without an "Images" folder.
build broken
printf '#!/bin/sh\ntouch "$1/half.jpg"\nexit 1\n' >broken/make-backdrops
chmod +x broken/make-backdrops
build missing
for bindir in broken missing; do
    bash "$stage" "$bindir/Selvane" "app-$bindir" 2>/dev/null
    check "$bindir tool: staged" [ -f "app-$bindir/Selvane" ]
    check "$bindir tool: no Images" [ ! -e "app-$bindir/Images" ]
    check "$bindir tool: no work folder left" no_leftovers "app-$bindir"
done

# The tool itself refuses a folder that holds anything.
mkdir full
echo mine >full/note
refuses() { ! "$tool" "$1" 2>/dev/null; }
check "the tool refuses a folder in use" refuses full
check "the folder in use is unchanged" [ "$(ls full)" = note ]

# The folder an earlier version kept in the checkout: copied whole to the new place the first time,
# and left as it was.
mkdir -p checkout/Selvane/Images
echo songs >checkout/Selvane/lyrics6.svd
echo mine >"checkout/Selvane/Images/My photo.jpg"
bash "$stage" bin/Selvane home/Selvane checkout/Selvane 2>/dev/null
check "the data files are copied" cmp -s checkout/Selvane/lyrics6.svd home/Selvane/lyrics6.svd
check "the pictures are copied, none added" [ "$(ls home/Selvane/Images)" = "My photo.jpg" ]
check "the program is staged" [ -f home/Selvane/Selvane ]
check "the earlier folder stays" [ -f checkout/Selvane/lyrics6.svd ]
check "no work folder left" [ -z "$(find home -maxdepth 1 -name '.Selvane.*')" ]
# Once the new folder exists, nothing is copied over it again.
echo newer >home/Selvane/lyrics6.svd
bash "$stage" bin/Selvane home/Selvane checkout/Selvane 2>/dev/null
check "the new folder's data are kept" [ "$(cat home/Selvane/lyrics6.svd)" = newer ]
# An earlier folder without data files is not copied.
mkdir -p unused
echo note >unused/notes.txt
bash "$stage" bin/Selvane fresh unused
check "no data, nothing copied" [ ! -e fresh/notes.txt ]

# A folder of any name, given relative as APP_DIR may be: the program goes there and nowhere else.
# (Without the pictures, which take their time.)
stage_named() { (cd "$tmp/named" && bash "$stage" "$tmp/missing/Selvane" "$1" 2>/dev/null); }
for name in "${folder_names[@]}"; do
    mkdir "$tmp/named"
    check "$name: staging succeeds" stage_named "$name"
    check "$name: staged" cmp -s missing/Selvane "named/$name/Selvane"
    check "$name: nothing else made" [ "$(find named -mindepth 1 -maxdepth 1 -printf .)" = . ]
    rm -rf "$tmp/named"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "stage-app: all checks passed"
