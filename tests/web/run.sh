#!/usr/bin/env bash
# The browser tests: builds the browser version if needed (tools/web.sh), installs puppeteer-core from the lockfile,
# and runs the tests in headless Chromium. Node's test runner prints the closing counts ("# pass N", "# fail N").
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
"$root/tools/web.sh"
cd "$here"
# npm ci installs exactly the lockfile's versions, and only when they are not there yet.
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-concurrency=1 --test-reporter=tap --test-reporter-destination=stdout \
  --test-reporter=tap --test-reporter-destination=tap.log "$@" .
