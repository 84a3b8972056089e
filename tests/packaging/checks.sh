# Sourced by the packaging tests: a temporary folder outside the build and source trees, removed at exit
# ($tmp), and `fail`, which reports a failed check and lets the others run; `finish` ends with their verdict.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zestrun-packaging.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    [ "$failures" = 0 ] || exit 1
    echo "$*"
}
