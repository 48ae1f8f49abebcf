# Installs the npm package color-name once and writes its table as "name red green blue"
# lines to TABLE. Run by ctest before the keyword test.
if(EXISTS ${TABLE})
    return()
endif()
execute_process(COMMAND ${NPM} install --prefix ${FOLDER} --no-save --no-audit --no-fund
                        --ignore-scripts color-name@${VERSION}
                RESULT_VARIABLE npmResult OUTPUT_QUIET ERROR_VARIABLE npmError)
if(NOT npmResult EQUAL 0)
    message(FATAL_ERROR "npm could not install color-name@${VERSION}:\n${npmError}")
endif()
execute_process(COMMAND ${NODE} ${DUMP} ${FOLDER} ${VERSION}
                RESULT_VARIABLE nodeResult OUTPUT_FILE ${TABLE}.part ERROR_VARIABLE nodeError)
if(NOT nodeResult EQUAL 0)
    message(FATAL_ERROR "Could not read color-name's table:\n${nodeError}")
endif()
file(RENAME ${TABLE}.part ${TABLE})
