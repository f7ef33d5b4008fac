# Compresses INPUT into OUTPUT as Debian ships manual pages and changelogs:
# gzip -9 without the file's name and time, so that the same text always
# gives the same bytes. Run as cmake -DGZIP=... -DINPUT=... -DOUTPUT=... -P.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${GZIP} -9n -c ${INPUT} OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip could not compress ${INPUT}: ${status}")
endif()
