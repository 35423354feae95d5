# Sourced by the test scripts that check with their own words rather than stop at a failed
# command (strict.sh).

# fail MESSAGE...: says what is wrong and ends the test as failed.
fail() {
    echo "FAIL: $*"
    exit 1
}
