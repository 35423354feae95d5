# Sourced first by the install tests: stops at the first command that fails and says which one
# it was, where, and with what status, so that no test ends without a word. Functions, command
# substitutions and subshells report too (errtrace), so a failure inside one may be named twice.
set -eEuo pipefail
trap 'report_failure $? "$BASH_COMMAND" "${BASH_SOURCE[0]}" "$LINENO"' ERR

# report_failure STATUS COMMAND FILE LINE
report_failure() {
    echo "FAILED (status $1) at $(basename "$3"):$4: $2" >&2
}
