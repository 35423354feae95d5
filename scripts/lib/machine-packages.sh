# Packages on this machine itself: installs what a script needs and lacks, through apt, as root or
# through sudo.

# Every apt run, on this machine and in the Debian roots, tries a download that was cut short
# again.
APT_RETRIES=5

# apt_update APT...: APT update, APT being apt-get with its options (and sudo), waiting up to ten
# minutes for another apt run that holds the package lists' lock, which apt's DPkg::Lock::Timeout
# does not cover.
apt_update() {
    local output waited=0
    until output=$("$@" update -qq 2>&1); do
        if ! grep -q -F "Could not get lock" <<<"$output"; then
            printf '%s\n' "$output" >&2
            echo "apt-get update failed (above): check the network and this machine's apt" \
                "sources, then run again" >&2
            return 1
        fi
        if [ "$waited" -ge 600 ]; then
            echo "another apt run has held the package lists for ten minutes: let it finish" \
                "(ps -C apt-get,apt,unattended-upgr), then run again" >&2
            return 1
        fi
        [ "$waited" -gt 0 ] || echo "Waiting for another apt run to release the package lists"
        sleep 5
        waited=$((waited + 5))
    done
    [ -z "$output" ] || printf '%s\n' "$output"
}

# ensure_packages PACKAGES...: installs those of PACKAGES that are missing on this machine, and
# nothing else, so a second run costs nothing. Works as root or through sudo, which only this
# asks for, and only when something is missing.
ensure_packages() {
    local missing=()
    local package status
    for package in "$@"; do
        status=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) ||
            status=""
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    # sudo passes on the variable only as an assignment on its own command line.
    local as_root=(env)
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing on this machine: ${missing[*]}"
    # Another apt run (an unattended upgrade, a second script) may hold dpkg's lock for a while.
    local apt=("${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get
        -o Acquire::Retries="$APT_RETRIES" -o DPkg::Lock::Timeout=600)
    apt_update "${apt[@]}" || return 1
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" || {
        echo "installing ${missing[*]} on this machine failed (above): check the network and" \
            "run again" >&2
        return 1
    }
}
