# cmake -DSTAGE=<folder> -DFOLDER=<name> -DZIP=<file> -P ReproducibleZip.cmake
# Packs STAGE/FOLDER into ZIP so that the same files give the same bytes: the entries in the byte
# order of their names rather than in the order the file system lists them, no extra fields (they
# hold the owner's user and group ids and more time stamps), the folders' modes whatever the
# umask, and the DOS times, which zip writes in local time, written in UTC. With SOURCE_DATE_EPOCH
# set, every entry carries that time.
find_program(ZIP_PROGRAM zip REQUIRED)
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
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${entries}
        WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
endif()
list(JOIN entries "\n" names)
file(WRITE ${ZIP}.names "${names}\n")
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -q -@ ${ZIP}
    INPUT_FILE ${ZIP}.names WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP}.names)
