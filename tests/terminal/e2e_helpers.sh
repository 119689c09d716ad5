# Helpers the end-to-end scripts share; each script defines its own fail().

# wait_until DESCRIPTION COMMAND...: polls the command for up to 10 s.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 200); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for $what"
}
