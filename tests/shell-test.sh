# Sourced by the shell tests: how they leave when a tool is missing (77 is
# what ctest counts as skipped) and when a check fails.
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
# Skips unless every tool named is on the PATH.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}
