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
trap 'umount "$tmp/small" 2>/dev/null || true; rm -rf "$tmp"' EXIT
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

# A new version takes the place of the one staged before.
mkdir -p newer
echo "newer program" >newer/Selvane
bash "$stage" newer/Selvane app-missing 2>/dev/null
check "a new version replaces the old" cmp -s newer/Selvane app-missing/Selvane

# A copy of the program that fails part-way, as on a full disk, never takes the program's place: the
# one staged before stays as it was (none stays none), nothing is left beside it, and the failure
# names the program's file.
mkdir -p large
head -c $((3 * 1024 * 1024)) /dev/urandom >large/Selvane
staged_before() {
    rm -rf "$1" && mkdir -p "$1"
    [ "$2" = none ] || { echo "the program staged before" >"$1/Selvane" && chmod 755 "$1/Selvane"; }
}
refused() {
    ! bash "$stage" large/Selvane "$1" 2>"$tmp/said" && grep -qF "$1/Selvane" "$tmp/said" &&
        if [ "$2" = none ]; then [ ! -e "$1/Selvane" ] && grep -qF "nothing was put there" "$tmp/said"; else
            [ "$(cat "$1/Selvane")" = "the program staged before" ] && [ "$(stat -c %a "$1/Selvane")" = 755 ] &&
                grep -qF "the one there before is left as it was" "$tmp/said"
        fi &&
        [ -z "$(find "$1" -mindepth 1 -maxdepth 1 -name '.*')" ]
}
# Through a cp that writes a part of the program and fails, as it does when the disk fills.
mkdir -p shim
real_cp=$(command -v cp)
cat >shim/cp <<SHIM
#!/bin/sh
for last; do :; done
case \$1 in
*/Selvane) head -c 1024 "\$1" >"\$last"; echo "cp: error writing '\$last': No space left on device" >&2; exit 1 ;;
esac
exec "$real_cp" "\$@"
SHIM
chmod +x shim/cp
cut_short() { PATH="$tmp/shim:$PATH" refused "$@"; }
for before in program none; do
    staged_before cut "$before"
    check "cut short, $before before: refused and left as it was" cut_short cut "$before"
done
# The help folder is copied whole into place, replacing the one staged before; a copy cut short
# leaves that one as it was, and the failure names it.
mkdir -p helped/resources/svne.dmfd
echo "Topic one" >"helped/resources/svne.dmfd/Topic List"
(cd helped && bash "$stage" "$tmp/missing/Selvane" app 2>/dev/null)
check "the help folder is staged" cmp -s "helped/resources/svne.dmfd/Topic List" "helped/app/svne.dmfd/Topic List"
echo "Topic two" >"helped/resources/svne.dmfd/Topic List"
(cd helped && bash "$stage" "$tmp/missing/Selvane" app 2>/dev/null)
check "a new help folder replaces the old" [ "$(cat "helped/app/svne.dmfd/Topic List")" = "Topic two" ]
cat >shim/cp <<SHIM
#!/bin/sh
case \$1 in
-r) mkdir -p "\$3" && echo "cp: error writing '\$3/Topic List': No space left on device" >&2; exit 1 ;;
esac
exec "$real_cp" "\$@"
SHIM
help_kept() {
    ! (cd helped && PATH="$tmp/shim:$PATH" bash "$stage" "$tmp/missing/Selvane" app 2>"$tmp/said") &&
        grep -qF "app/svne.dmfd" "$tmp/said" && [ "$(cat "helped/app/svne.dmfd/Topic List")" = "Topic two" ] &&
        [ -z "$(find helped/app -mindepth 1 -maxdepth 1 -name '.*')" ]
}
echo "Topic three" >"helped/resources/svne.dmfd/Topic List"
check "a help folder cut short leaves the one before" help_kept

# On a real full disk, where one can be made: a small file system of its own (root only).
mkdir small
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=1m tmpfs small 2>/dev/null; then
    for before in program none; do
        staged_before small/app "$before"
        check "a full disk, $before before: refused and left as it was" refused small/app "$before"
    done
    umount small
else
    echo "stage-app: no real full disk tried (it needs root and a tmpfs); a cp cut short stands in"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "stage-app: all checks passed"
