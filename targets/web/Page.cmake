# Run as a script (cmake -P) once the cores are linked: writes the page and its service worker into
# BINARY_DIR from the templates in SOURCE_DIR/targets/web/data.
#
# The cores' files get names that change with their content (statcalc.<digest>.js and so on),
# copied beside the build's own and into BINARY_DIR/named/, which the zip takes: a browser or a
# host that keeps a file under its name can never hand one release's page another release's core.
# The page gets the product's name (PRODUCT_NAME), its VERSION, its form and the rules that place
# its widgets, as the command FORM_MARKUP prints them (FormMarkup.cpp), its scripts (HEAD_SCRIPTS
# and SCRIPTS, files of targets/web/script in the order they run, inlined so that the first frame
# needs no request), the cores' names, and a Content-Security-Policy that allows its two scripts
# and its one style sheet by their SHA-256, as served. The service worker gets the files
# it keeps (CACHED_FILES, relative to BINARY_DIR, and the WebAssembly core's two) with the SHA-256
# of each, and its release name: VERSION and a digest of those files, so that any change to any of
# them makes a new release.

set(PROJECT_VERSION ${VERSION})
set(STATCALC_PRODUCT_NAME ${PRODUCT_NAME})

file(REMOVE_RECURSE ${BINARY_DIR}/named)
file(GLOB stale ${BINARY_DIR}/statcalc.*.js ${BINARY_DIR}/statcalc.*.wasm
    ${BINARY_DIR}/statcalc-asmjs.*.js)
if(stale)
    file(REMOVE ${stale})
endif()
# content_named(VARIABLE FILE): copies FILE (in BINARY_DIR) to its content's name, which VARIABLE
# gets.
function(content_named variable file)
    file(SHA256 ${BINARY_DIR}/${file} digest)
    string(SUBSTRING ${digest} 0 16 digest)
    string(REGEX REPLACE "\\.([a-z]+)$" ".${digest}.\\1" named ${file})
    configure_file(${BINARY_DIR}/${file} ${BINARY_DIR}/${named} COPYONLY)
    configure_file(${BINARY_DIR}/${file} ${BINARY_DIR}/named/${named} COPYONLY)
    set(${variable} ${named} PARENT_SCOPE)
endfunction()
content_named(STATCALC_CORE_SCRIPT statcalc.js)
content_named(STATCALC_CORE_WASM statcalc.wasm)
content_named(STATCALC_CORE_ASMJS statcalc-asmjs.js)

# without_comments(VARIABLE): the text in VARIABLE as it is served, without the comments written
# for its developers, which every first visit would download: HTML's, CSS's, JavaScript's on
# lines of their own, and the script's type annotations (/** @type ... */) for its checker
# (comments hold no "<", ">" or "*" of their own, so that these patterns find their ends).
function(without_comments variable)
    set(text "${${variable}}")
    string(REGEX REPLACE "<!--[^>]*-->\n?" "" text "${text}")
    string(REGEX REPLACE "/\\*\\*?[^*]*\\*/\n?" "" text "${text}")
    string(REGEX REPLACE "(^|\n) *//[^\n]*" "" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# base64_of_hex(VARIABLE HEX): the bytes that HEX spells, in base64, as a CSP source names a hash.
function(base64_of_hex variable hex)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" length)
    set(base64 "")
    foreach(start RANGE 0 "${length}" 6)
        string(SUBSTRING "${hex}" ${start} 6 group)
        string(LENGTH "${group}" digits)
        if(digits EQUAL 0)
            break()
        endif()
        # A short last group is padded with zero bits to three bytes, then with "=".
        math(EXPR value "0x${group} << (4 * (6 - ${digits}))")
        math(EXPR characters "${digits} / 2 + 1")
        foreach(shift 18 12 6 0)
            if(characters GREATER 0)
                math(EXPR index "(${value} >> ${shift}) & 63")
                string(SUBSTRING "${alphabet}" ${index} 1 character)
                string(APPEND base64 "${character}")
            else()
                string(APPEND base64 "=")
            endif()
            math(EXPR characters "${characters} - 1")
        endforeach()
    endforeach()
    set(${variable} "${base64}" PARENT_SCOPE)
endfunction()

# csp_hashes(VARIABLE PAGE ELEMENT): the CSP sources of the texts of every ELEMENT in PAGE, in
# their order, separated by spaces.
function(csp_hashes variable page element)
    set(sources "")
    set(rest "${page}")
    string(LENGTH "<${element}>" start_tag)
    string(FIND "${rest}" "<${element}>" start)
    while(NOT start EQUAL -1)
        math(EXPR start "${start} + ${start_tag}")
        string(SUBSTRING "${rest}" ${start} -1 rest)
        string(FIND "${rest}" "</${element}>" end)
        string(SUBSTRING "${rest}" 0 ${end} text)
        string(SHA256 hex "${text}")
        base64_of_hex(base64 ${hex})
        list(APPEND sources "'sha256-${base64}'")
        string(SUBSTRING "${rest}" ${end} -1 rest)
        string(FIND "${rest}" "<${element}>" start)
    endwhile()
    list(JOIN sources " " joined)
    set(${variable} "${joined}" PARENT_SCOPE)
endfunction()

# strict_script(VARIABLE FILES): the files of targets/web/script in one strict script, with the
# cores' names.
function(strict_script variable)
    set(script "'use strict';\n")
    foreach(file IN LISTS ARGN)
        file(READ ${SOURCE_DIR}/targets/web/script/${file} text)
        string(APPEND script "${text}")
    endforeach()
    string(CONFIGURE "${script}" script @ONLY)
    set(${variable} "${script}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${FORM_MARKUP} OUTPUT_VARIABLE STATCALC_FORM_MARKUP
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${FORM_MARKUP} --style OUTPUT_VARIABLE STATCALC_FORM_STYLE
    COMMAND_ERROR_IS_FATAL ANY)
strict_script(STATCALC_HEAD_SCRIPT ${HEAD_SCRIPTS})
strict_script(STATCALC_PAGE_SCRIPT ${SCRIPTS})
# Written in last, over the hashes of what is served.
set(STATCALC_CONTENT_SECURITY_POLICY "@STATCALC_CONTENT_SECURITY_POLICY@")
file(READ ${SOURCE_DIR}/targets/web/data/index.html page)
string(CONFIGURE "${page}" page @ONLY)
without_comments(page)
csp_hashes(script_hashes "${page}" script)
csp_hashes(style_hash "${page}" style)
# The page's own scripts and style sheet, its cores (scripts, and the WebAssembly it fetches and
# compiles), its icons, manifest and service worker, and nothing else: no other origin, no inline
# handler or style attribute, no eval.
string(JOIN "; " policy "default-src 'none'" "script-src 'self' ${script_hashes} 'wasm-unsafe-eval'"
    "style-src ${style_hash}" "img-src 'self'" "connect-src 'self'" "manifest-src 'self'"
    "worker-src 'self'" "base-uri 'none'" "form-action 'none'")
string(REPLACE "@STATCALC_CONTENT_SECURITY_POLICY@" "${policy}" page "${page}")
file(WRITE ${BINARY_DIR}/index.html "${page}")

set(digests "")
set(entries "")
foreach(file IN LISTS CACHED_FILES ITEMS ${STATCALC_CORE_SCRIPT} ${STATCALC_CORE_WASM})
    file(SHA256 ${BINARY_DIR}/${file} digest)
    string(APPEND digests "${digest}  ${file}\n")
    list(APPEND entries "['${file}', '${digest}']")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(STATCALC_RELEASE ${VERSION}-${digest})
list(JOIN entries ",\n    " STATCALC_CACHED_FILES)
file(READ ${SOURCE_DIR}/targets/web/data/sw.js.in worker)
string(CONFIGURE "${worker}" worker @ONLY)
without_comments(worker)
file(WRITE ${BINARY_DIR}/sw.js "${worker}")
