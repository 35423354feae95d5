# What a dpkg database holds: the installed packages, and what a tool chain depends on, read from
# the database itself for the records and the cache keys.

# installed_packages DPKG_DATABASE: name, version and architecture of every package installed in
# the system whose package database is DPKG_DATABASE (/var/lib/dpkg here, ROOT/var/lib/dpkg for a
# Debian root), one a line and sorted: read from the database itself, so that a record made from
# it names exactly what was there.
installed_packages() {
    dpkg-query --admindir="$1" --show \
        --showformat='${db:Status-Status} ${Package} ${Version} ${Architecture}\n' |
        awk '$1 == "installed" { print $2, $3, $4 }' | LC_ALL=C sort -u
}

# package_closure PACKAGES...: the same for PACKAGES and every package they depend on, as far as
# they are installed on this system: dependencies and pre-dependencies (every installed
# alternative, and what provides a virtual package), followed to the end; not recommendations.
# What a tool chain's output can depend on, for the records and for the cache keys of what it
# builds. A name's architecture qualifier (:any, :arm64) is not told apart.
package_closure() {
    local fields='${db:Status-Status}\t${Package}\t${Version}\t${Architecture}\t${Provides}'
    dpkg-query --show --showformat="$fields"'\t${Depends}, ${Pre-Depends}\n' |
        awk -F '\t' -v wanted="$*" '
            function names(list, into,    parts, i, name) {
                split(list, parts, / *[,|] */)
                for (i in parts) {
                    name = parts[i]
                    sub(/[ :].*/, "", name)
                    if (name != "") into[name] = 1
                }
            }
            $1 == "installed" {
                line[NR] = $2 " " $3 " " $4
                depends[NR] = $6
                holders[$2] = holders[$2] " " NR
                delete provided
                names($5, provided)
                for (name in provided) holders[name] = holders[name] " " NR
            }
            END {
                count = split(wanted, queue, " ")
                for (next_one = 1; next_one <= count; next_one++) {
                    name = queue[next_one]
                    sub(/:.*/, "", name)
                    if (name in seen) continue
                    seen[name] = 1
                    split(holders[name], ids, " ")
                    for (i in ids) {
                        if (ids[i] in listed) continue
                        listed[ids[i]] = 1
                        print line[ids[i]]
                        delete needed
                        names(depends[ids[i]], needed)
                        for (dependency in needed) queue[++count] = dependency
                    }
                }
            }' | LC_ALL=C sort -u
}
