# The licence texts that the Windows packages carry: Qt is linked into statcalc.exe statically,
# together with the third-party code that Qt bundles and the MinGW-w64 and GCC runtimes. Each
# entry is "file name in licenses/|source|what it covers"; a source starting with qt/ is a path in
# the Qt source, whose licence files the Windows Qt keeps in <prefix>/licenses.
set(STATCALC_LICENCE_TABLE
    "Qt-LGPL-3.0.txt|qt/LICENSE.LGPL3|Qt 5 (Core, Gui, Widgets, the windows platform plugin, the windowsvista style), used under the LGPL 3"
    "Qt-GPL-3.0.txt|qt/LICENSE.GPL3|the GPL 3, which the LGPL 3 supplements"
    # QtCore
    "zlib.txt|qt/src/3rdparty/zlib/LICENSE|zlib (in QtCore)"
    "double-conversion.txt|qt/src/3rdparty/double-conversion/LICENSE|double-conversion (in QtCore)"
    "pcre2.txt|qt/src/3rdparty/pcre2/LICENCE|PCRE2 (in QtCore)"
    "pcre2-sljit.txt|qt/src/3rdparty/pcre2/LICENCE-SLJIT|the SLJIT compiler of PCRE2 (in QtCore)"
    "tinycbor.txt|qt/src/3rdparty/tinycbor/LICENSE|TinyCBOR (in QtCore)"
    "sha3-keccak.txt|qt/src/3rdparty/sha3/CC0_LICENSE|the Keccak SHA-3 code (in QtCore)"
    "sha3-brg-endian.txt|qt/src/3rdparty/sha3/BRG_ENDIAN_LICENSE|brg_endian.h of the SHA-3 code (in QtCore)"
    "rfc6234.txt|qt/src/3rdparty/rfc6234/LICENSE|the SHA-384 and SHA-512 code of RFC 6234 (in QtCore)"
    "freebsd-strtoll.txt|qt/src/3rdparty/freebsd/LICENSE|strtoll and strtoull from FreeBSD (in QtCore)"
    "easing.txt|qt/src/3rdparty/easing/LICENSE|Robert Penner's easing equations (in QtCore)"
    "unicode.txt|qt/src/corelib/text/UNICODE_LICENSE.txt|the Unicode Character Database and CLDR data (in QtCore)"
    # QtGui
    "libpng.txt|qt/src/3rdparty/libpng/LICENSE|libpng (in QtGui)"
    "freetype.txt|qt/src/3rdparty/freetype/docs/FTL.TXT|FreeType, used under the FreeType License (in QtGui), and Qt's gray rasterizer, which derives from it"
    "freetype-zlib.txt|qt/src/3rdparty/freetype/ZLIB-LICENSE.txt|FreeType's copy of zlib (in QtGui)"
    "freetype-bdf.txt|qt/src/3rdparty/freetype/BDF-LICENSE.txt|FreeType's BDF driver (in QtGui)"
    "freetype-pcf.txt|qt/src/3rdparty/freetype/PCF-LICENSE.txt|FreeType's PCF driver (in QtGui)"
    "harfbuzz.txt|qt/src/3rdparty/harfbuzz-ng/COPYING|HarfBuzz (in QtGui)"
    "icc-srgb.txt|qt/src/3rdparty/icc/LICENSE.txt|the sRGB colour profile (in QtGui)"
    "image-scaling.txt|qt/src/gui/painting/QIMAGETRANSFORM_LICENSE.txt|the smooth image scaling from Imlib2 (in QtGui)"
    "webgradients.txt|qt/src/gui/painting/WEBGRADIENTS_LICENSE.txt|the WebGradients presets (in QtGui)"
    "x-consortium.txt|qt/src/gui/painting/XCONSORTIUM_LICENSE.txt|the region code from the X server (in QtGui)"
    "aglfn.txt|qt/src/gui/text/AGLFN_LICENSE.txt|the Adobe Glyph List For New Fonts (in QtGui)"
    # The compiler's runtime
    "mingw-w64.txt|/usr/share/doc/mingw-w64-x86-64-dev/copyright|the MinGW-w64 runtime and winpthreads (Debian's mingw-w64-x86-64-dev)"
    "gcc-runtime.txt|/usr/share/doc/gcc-mingw-w64-base/copyright|libstdc++ and libgcc, under the GCC Runtime Library Exception (Debian's gcc-mingw-w64)")

set(STATCALC_NOTICE_TEMPLATE targets/windows/data/NOTICE.txt.in)
include(cmake/InstallLicences.cmake)
