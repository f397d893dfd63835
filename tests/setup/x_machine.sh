# shellcheck shell=bash disable=SC2154  # the caller's variables
# Sourced by the setups' checks as a person runs them, after
# start_person_run: a machine stand-in in $work (its Windows and system
# directories, registry store, spool and runtime folders) named through the
# environment for every program the script starts, the version record the
# first argument gives (default "NT 5.1"); $system is its system directory.
machine_in_work() {
  mkdir -p "$work/run" "$work/tmp" "$work/windows/system32" "$work/registry" "$work/spool"
  chmod 700 "$work/run"
  export ZT_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" ZT_WINDIR="$work/windows" \
    ZT_MAPI_LIBDIR="$work/windows/system32" ZT_REGISTRY_DIR="$work/registry" ZT_SPOOL_DIR="$work/spool" \
    ZT_WINVER="${1:-NT 5.1}"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  # The program's own leak report would only repeat the toolkit's.
  export ASAN_OPTIONS=detect_leaks=0
  system="$work/windows/system32"
}
