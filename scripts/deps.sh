# Installs the Debian packages a task needs, only those that are missing.
# Sourced by the other scripts: `installPackages build`, `test`, `fuzz` or `package`.

buildPackages=(g++ cmake make freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev zlib1g-dev libpng-dev)
testPackages=(libgtest-dev libxtst-dev xvfb xauth)
# Building the .deb (dpkg-shlibdeps finds its dependencies, with file's help).
packagePackages=(dpkg-dev file)
# The package test: the .deb, and the tools that check what it holds.
testPackages+=("${packagePackages[@]}" man-db groff-base desktop-file-utils shared-mime-info
               libxml2-utils)
# The save tests make a folder read-only in a mount namespace of their own,
# and save on a FAT file system mounted through FUSE.
testPackages+=(util-linux mount fusefat dosfstools)
fuzzPackages=(clang libclang-rt-14-dev)

installPackages() {
    local wanted=("${buildPackages[@]}")
    case "$1" in
        test) wanted+=("${testPackages[@]}") ;;
        fuzz) wanted+=("${fuzzPackages[@]}") ;;
        package) wanted+=("${packagePackages[@]}") ;;
    esac
    local missing=()
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "Installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into the folder $1 with the CMake options that follow.
buildTree() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
