#!/usr/bin/env bash
# Runs one script test and compares what it produced with what the test expects.
#
#   run_script_test.sh HOST SCRIPT OUTDIR EXPECTDIR [LAUNCHER...]
#
# For SCRIPT = DIR/NAME.tjs, the runner is started in DIR, with NAME.tjs on standard input, as
#   [LAUNCHER...] HOST --check-leaks [--log OUTDIR/NAME.log.actual] [words of NAME.args] NAME.tjs
# (without the final NAME.tjs when NAME.args holds the word -e or - (not as --log -): the script is
# then given there or read from standard input)
# and the test passes when
#   - standard output equals NAME.out (a missing NAME.out means "prints nothing");
#   - the log equals NAME.log, when that file exists (one line per log line);
#   - standard error equals NAME.err, when that file exists;
#   - the exit status equals the number in NAME.status (default 0).
# In NAME.args, @HOST_DIR@ stands for the runner's directory (where the plug-in is built); there
# and in the expected texts, @PLUGIN_FILE@ stands for the plug-in's file name (libvornex.so, or
# vornex.dll for a Windows runner, HOST.exe). A Windows runner compares with NAME.out.windows and
# NAME.err.windows where they exist: the system's loader and paths speak its own words there.
# In the log, the script's directory (the application path) is written as @SCRIPT_DIR@/ (a
# Windows runner's Z:\...\ too), so expected logs do not depend on where the checkout lives.
# What the run produced is kept in OUTDIR as NAME.*.actual for inspection.
# The NAME.* files other than the script are looked for in EXPECTDIR (an absolute path), or beside
# the script when EXPECTDIR is "-".
set -uf -o pipefail
host=$1
script=$2
outdir=$3
expectdir=$4
launcher=("${@:5}")
plugin_file=libvornex.so
windows=0
if [[ $host == *.exe ]]; then
  plugin_file=vornex.dll
  windows=1
fi
dir=$(dirname "$script")
name=$(basename "$script" .tjs)
[ "$expectdir" = - ] && expectdir=$dir
base=$expectdir/$name
mkdir -p "$outdir"
actual=$outdir/$name

args=()
if [ -f "$base.args" ]; then
  read -r -d '' -a args < "$base.args" || true
  host_dir=$(cd "$(dirname "$host")" && pwd)
  args=("${args[@]//@HOST_DIR@/$host_dir}")
  args=("${args[@]//@PLUGIN_FILE@/$plugin_file}")
fi
script_arg=("$name.tjs")
previous=
for word in "${args[@]}"; do
  if [ "$word" = -e ] || { [ "$word" = - ] && [ "$previous" != --log ]; }; then script_arg=(); fi
  previous=$word
done
logargs=()
if [ -f "$base.log" ]; then
  logargs=(--log "$actual.log.actual")
  rm -f "$actual.log.actual"
fi
expected_status=0
if [ -f "$base.status" ]; then
  expected_status=$(tr -d '[:space:]' < "$base.status")
fi

cd "$dir" || exit 1
${launcher[@]+"${launcher[@]}"} "$host" --check-leaks "${logargs[@]}" "${args[@]}" "${script_arg[@]}" < "$name.tjs" \
  > "$actual.out.actual" 2> "$actual.err.actual"
status=$?

failed=0
compare() {  # compare EXPECTED ACTUAL WHAT
  if ! sed "s|@PLUGIN_FILE@|$plugin_file|g" "$1" | diff -u --label "expected $3" --label "actual $3" - "$2"; then
    failed=1
  fi
}
expected_out=$base.out
[ "$windows" = 1 ] && [ -f "$base.out.windows" ] && expected_out=$base.out.windows
if [ -f "$expected_out" ]; then
  compare "$expected_out" "$actual.out.actual" "standard output"
else
  compare /dev/null "$actual.out.actual" "standard output"
fi
if [ -f "$base.log" ]; then
  script_dir=$(pwd)
  windows_dir="Z:${script_dir//\//\\}\\"
  sed -i -e "s|$script_dir/|@SCRIPT_DIR@/|g" -e "s|${windows_dir//\\/\\\\}|@SCRIPT_DIR@/|g" "$actual.log.actual"
  compare "$base.log" "$actual.log.actual" "log"
fi
expected_err=$base.err
[ "$windows" = 1 ] && [ -f "$base.err.windows" ] && expected_err=$base.err.windows
if [ -f "$expected_err" ]; then
  compare "$expected_err" "$actual.err.actual" "standard error"
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
if [ "$failed" != 0 ] && [ ! -f "$expected_err" ] && [ -s "$actual.err.actual" ]; then
  echo "--- standard error:"
  cat "$actual.err.actual"
fi
exit "$failed"
