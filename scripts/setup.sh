# Shared by ./run and ./test. Source it from the project's root.

# Installs whatever scripts/packages.txt lists and the machine lacks.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: install the equivalents of scripts/packages.txt yourself." >&2
        return
    fi
    local package missing=() as_root=() wanted
    wanted=$(sed 's/#.*//' scripts/packages.txt)
    # One query for all of them: one query per package took most of a second at every start.
    local -A installed=()
    while read -r status package; do
        [[ $status == installed ]] && installed[$package]=1
    done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' $wanted 2>/dev/null)
    for package in $wanted; do
        [[ -n ${installed[$package]:-} ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
    cmake --build "build/$preset" ${1:+--target "$@"}
}
