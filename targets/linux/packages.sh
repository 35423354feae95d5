# The Debian packages of the desktop program built on this machine: sourced by the declarations
# of the targets that build it so, the linux target and those that build it another way
# (targets/sanitize, targets/fuzz).

# What building the calculator needs.
DESKTOP_BUILD_PACKAGES=(build-essential cmake qtbase5-dev)
# What its suites need beyond that: Korean glyphs for measuring the labels.
DESKTOP_SUITE_PACKAGES=(fonts-noto-cjk)
