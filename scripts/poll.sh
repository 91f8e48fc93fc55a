# Waiting in shell scripts, sourced by them (bash): the tests, the run command
# and the benchmarks all wait this way.

# wait_for [--every STEP] SECONDS COMMAND...: runs COMMAND every STEP seconds
# (default a tenth) until it succeeds; fails once SECONDS have passed without
# that. A longer step suits a wait beside a measurement, which each poll
# would disturb.
wait_for() {
  local step=0.1
  if [ "$1" = --every ]; then
    step=$2
    shift 2
  fi
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep "$step"
  done
}
