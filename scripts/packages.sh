# Debian packages the project needs, and a function that installs the missing ones.
# Sourced by run.sh and test.sh.

build_packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev freeglut3-dev
  libglew-dev libglu1-mesa-dev libgl-dev libx11-dev libstb-dev libfreetype-dev xfonts-terminus)
window_test_packages=(xvfb xauth xdotool)

# Installs those of the named packages that are missing (apt-get update once, only if needed).
install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
