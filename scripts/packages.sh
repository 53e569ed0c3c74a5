# Debian packages the build and the tests need. Sourced by the other scripts.
ZYRA_PACKAGES="build-essential cmake ninja-build googletest libgtest-dev libgmock-dev libbenchmark-dev pkg-config libedit-dev"
ZYRA_PACKAGES="$ZYRA_PACKAGES libxml2-utils"  # xmllint reads the settings documents of the tests
ZYRA_PACKAGES="$ZYRA_PACKAGES libpng-dev"  # zyrash writes frames as PNG files
ZYRA_PACKAGES="$ZYRA_PACKAGES python3-numpy python3-igor"  # an independent reader of the wave files zyrash writes
ZYRA_PACKAGES="$ZYRA_PACKAGES libncurses-dev tmux"  # dialogs as terminal forms; the tests drive zyrash in tmux
ZYRA_PACKAGES="$ZYRA_PACKAGES graphviz"  # the build draws the state diagram of the operation reference
ZYRA_PACKAGES="$ZYRA_PACKAGES python3-dev pybind11-dev python3-pytest python3-venv"  # the Python host, its tests and its pip install
# The Windows build: the 32-bit mingw-w64 compiler (posix threads), Wine to
# run what it builds, which needs Debian's i386 architecture (wine64 for the
# installer's test on a 64-bit machine), and NSIS for the installer.
ZYRA_WIN32_PACKAGES="g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 wine64 nsis"

# Installs what is missing when run as root; otherwise prints the command.
# With "win32", the Windows build's packages too.
zyra_install_packages() {
    local missing="" packages="$ZYRA_PACKAGES"
    if [ "${1:-}" = win32 ]; then
        packages="$packages $ZYRA_WIN32_PACKAGES"
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            if [ "$(id -u)" = 0 ]; then
                dpkg --add-architecture i386
            else
                echo "Wine needs the i386 architecture: sudo dpkg --add-architecture i386"
                return 1
            fi
        fi
    fi
    for p in $packages; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq $missing
    else
        echo "Missing packages; install them with:"
        echo "  sudo apt-get install -y$missing"
        return 1
    fi
}
