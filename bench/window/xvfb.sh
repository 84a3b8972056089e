# Sourced by the window benchmarks: a private Xvfb for this run (its display
# number chosen by the server itself through -displayfd), DISPLAY set to it,
# a scratch folder in $work, and both gone when the script exits. Every side
# runs with the same environment: the X11 video driver, OpenAL's null device
# and one malloc trim threshold, which steadies llvmpipe.
#   source "$(dirname "$0")/xvfb.sh" NAME
export GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456 SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null
work="$(mktemp -d -t "zestrun-$1.XXXXXX")"
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -u "$fd" number
export DISPLAY=":$number"
