#!/usr/bin/env bash
# The package check asks the package manager once: again only when the list changed or an
# installation failed, and it installs what is missing.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "packages-selftest: $1"; exit 1; }

root="$dir/root"
stubs="$dir/stubs"
mkdir -p "$root/tools" "$stubs"
cp "$here/install-packages.sh" "$root/tools/"
# Every package is installed but those named in STUBS/missing; apt-get fails while
# STUBS/apt-fails exists. Each call is logged in STUBS/calls.
cat >"$stubs/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo "dpkg-query" >>"$STUBS/calls"
shift 2
for p in "$@"; do
  grep -qx "$p" "$STUBS/missing" 2>/dev/null || echo "install ok installed $p"
done
EOF
cat >"$stubs/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUBS/calls"
[ -f "$STUBS/apt-fails" ] && exit 1
[ "$1" = install ] && : >"$STUBS/missing"
exit 0
EOF
printf '#!/bin/sh\necho fr_FR.utf8\n' >"$stubs/locale"
printf '#!/bin/sh\nexit 0\n' >"$stubs/npm"
printf '#!/bin/sh\n"$@"\n' >"$stubs/sudo"
chmod +x "$stubs"/*

check() {
  rm -f "$stubs/calls"
  STUBS="$stubs" PATH="$stubs:$PATH" "$root/tools/install-packages.sh" >"$dir/said" 2>&1
}
calls() { cat "$stubs/calls" 2>/dev/null; }

echo xvfb >"$stubs/missing"
touch "$stubs/apt-fails"
check && fail "a failed installation passed"
rm "$stubs/apt-fails"
check || fail "the check failed: $(cat "$dir/said")"
calls | grep -q "^apt-get install .*xvfb" || fail "the missing package was not installed: $(calls)"
[ "$(calls | grep -c '^dpkg-query')" -eq 1 ] || fail "the list was not asked about in one query: $(calls)"

check || fail "the second check failed: $(cat "$dir/said")"
[ -z "$(calls)" ] || fail "a check already done asked the package manager again: $(calls)"

sed -i 's/^  cmake ninja-build g++ ccache$/  cmake ninja-build g++ ccache hyperfine/' "$root/tools/install-packages.sh"
grep -q hyperfine "$root/tools/install-packages.sh" || fail "the list could not be edited"
echo hyperfine >"$stubs/missing"
check || fail "the check after an edit failed: $(cat "$dir/said")"
calls | grep -q "^apt-get install .*hyperfine" || fail "a package added to the list was not installed: $(calls)"
echo "packages-selftest: ok"
