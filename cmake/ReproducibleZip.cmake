# cmake -DSTAGE=<folder> -DFOLDER=<name> -DZIP=<file> -DSOURCE_DATE_EPOCH=<seconds>
#       -P ReproducibleZip.cmake
# Packs STAGE/FOLDER into ZIP so that the same files give the same bytes: every entry, folders
# included, in the byte order of the names rather than in the order the file system lists them,
# with the time SOURCE_DATE_EPOCH (STATCALC_SOURCE_DATE_EPOCH, cmake/Reproducible.cmake) rather
# than the install's, the folders' modes whatever the umask, no extra fields (they hold the owner's
# user and group ids and more time stamps), and the DOS times, which zip writes in local time,
# written in UTC.
find_program(ZIP_PROGRAM zip REQUIRED)
if(NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "ReproducibleZip.cmake: SOURCE_DATE_EPOCH \"${SOURCE_DATE_EPOCH}\" is not "
        "a time in seconds")
endif()
file(GLOB_RECURSE entries RELATIVE ${STAGE} LIST_DIRECTORIES true ${STAGE}/${FOLDER}/*)
list(APPEND entries ${FOLDER})
list(SORT entries)
# Install makes folders with the modes it is told less what the umask takes away.
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${STAGE}/${entry})
        file(CHMOD ${STAGE}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
execute_process(COMMAND touch --no-dereference --date=@${SOURCE_DATE_EPOCH} ${entries}
    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
list(JOIN entries "\n" names)
file(WRITE ${ZIP}.names "${names}\n")
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -q -@ ${ZIP}
    INPUT_FILE ${ZIP}.names WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP}.names)
