# Installs the Debian packages named as arguments that are not yet installed.
# Sourced by scripts/run and scripts/test.
marlinde_install() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Another install running at the same time holds dpkg's lock: wait for it.
    local wait=(-o DPkg::Lock::Timeout=600)
    $sudo apt-get "${wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

MARLINDE_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6printsupport6 qt6-svg-dev
    libgl-dev fonts-liberation fonts-dejavu-core libcairo2-dev libcups2-dev zlib1g-dev libdeflate-dev)
MARLINDE_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils qpdf cups
    printer-driver-cups-pdf strace acl attr
    # the Debian package test: cpack with dpkg-shlibdeps, man, metainfo and desktop entry checks
    dpkg-dev man-db appstream desktop-file-utils
    # real Pascal and Basic sources that the scanner corpus tests read
    fp-units-misc fp-compiler bwbasic)
