#!/usr/bin/env bash
# Runs one script test and compares what it produced with what the test expects.
#
#   run_script_test.sh HOST SCRIPT OUTDIR [EXPECTDIR]
#
# For SCRIPT = DIR/NAME.tjs, the runner is started in DIR, with NAME.tjs on standard input, as
#   HOST --check-leaks [--log OUTDIR/NAME.log.actual] [words of NAME.args] NAME.tjs
# (without the final NAME.tjs when NAME.args holds the word -e or - (not as --log -): the script is then given
# there or read from standard input)
# and the test passes when
#   - standard output equals NAME.out (a missing NAME.out means "prints nothing");
#   - the log equals NAME.log, when that file exists (one line per log line);
#   - standard error equals NAME.err, when that file exists;
#   - the exit status equals the number in NAME.status (default 0).
# In NAME.args, @HOST_DIR@ stands for the runner's directory (where libvornex.so is built).
# In the log, the script's directory (the application path) is written as @SCRIPT_DIR@/, so
# expected logs do not depend on where the checkout lives.
# The NAME.* files other than the script are looked for in EXPECTDIR when given (an absolute
# path), else beside the script. What the run produced is kept in OUTDIR as NAME.*.actual.
set -uf -o pipefail
host=$1
script=$2
outdir=$3
dir=$(dirname "$script")
name=$(basename "$script" .tjs)
base=${4:-$dir}/$name
mkdir -p "$outdir"
actual=$outdir/$name

args=()
if [ -f "$base.args" ]; then
  read -r -d '' -a args < "$base.args" || true
  host_dir=$(cd "$(dirname "$host")" && pwd)
  args=("${args[@]//@HOST_DIR@/$host_dir}")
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
"$host" --check-leaks "${logargs[@]}" "${args[@]}" "${script_arg[@]}" < "$name.tjs" > "$actual.out.actual" 2> "$actual.err.actual"
status=$?

failed=0
compare() {  # compare EXPECTED ACTUAL WHAT
  if ! diff -u --label "expected $3" --label "actual $3" "$1" "$2"; then
    failed=1
  fi
}
if [ -f "$base.out" ]; then
  compare "$base.out" "$actual.out.actual" "standard output"
else
  compare /dev/null "$actual.out.actual" "standard output"
fi
if [ -f "$base.log" ]; then
  script_dir=$(pwd)
  sed -i "s|$script_dir/|@SCRIPT_DIR@/|g" "$actual.log.actual"
  compare "$base.log" "$actual.log.actual" "log"
fi
if [ -f "$base.err" ]; then
  compare "$base.err" "$actual.err.actual" "standard error"
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
if [ "$failed" != 0 ] && [ ! -f "$base.err" ] && [ -s "$actual.err.actual" ]; then
  echo "--- standard error:"
  cat "$actual.err.actual"
fi
exit "$failed"
