# Sourced by the install tests: AppStream's pedantic validation.
#
# Until STATCALC_HOMEPAGE_URL is set the metainfo names no homepage, for there is none to name.
# AppStream 0.16 (Debian 12) finds that valid; 1.0 (Debian 13) warns of it (url-homepage-missing),
# so for such a metainfo that one warning counts as a note and everything else still fails.

# appstream_validate COMMAND PATH METAINFO: runs appstreamcli COMMAND (validate or validate-tree)
# on PATH, which holds the metainfo file METAINFO.
appstream_validate() {
    local command=$1 path=$2 metainfo=$3
    local options=(--no-net --pedantic)
    if ! grep -q '<url type="homepage">' "$metainfo" && appstream_warns_of_missing_homepage; then
        options+=(--override=url-homepage-missing=info)
    fi
    appstreamcli "$command" "${options[@]}" "$path"
}

appstream_warns_of_missing_homepage() {
    local version
    version=$(appstreamcli --version | sed -nE 's/^AppStream version: *//p')
    dpkg --compare-versions "$version" ge 1.0
}
