#!/usr/bin/env bash
# The source folders read top-down: app, then the subsystems, then the
# window foundation, then platform. A file may include its own layer and the
# layers below it, never one above: this lists every include that points up.
set -euo pipefail
src="$1/src"

rank()
{
    case "$1" in
    app) echo 0 ;;
    engine | keyboard | audio | settings | shell | news | history) echo 1 ;;
    window) echo 2 ;;
    platform) echo 3 ;;
    *) echo "unknown folder $1" >&2; exit 2 ;;
    esac
}

bad=0
for dir in "$src"/*/; do
    from="$(basename "$dir")"
    own=$(rank "$from")
    while IFS=: read -r file target; do
        to="${target%%/*}"
        if [ "$(rank "$to")" -lt "$own" ]; then
            echo "upward include: ${file#"$src"/} includes $target"
            bad=1
        fi
    done < <(grep -HoE '^#include "[a-z]+/[^"]+"' "$dir"* | sed -E 's/:#include "/:/; s/"$//')
done
exit "$bad"
