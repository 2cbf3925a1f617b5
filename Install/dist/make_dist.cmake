# Fills the payload folder from which Install installs: every file under its shipped name.
# Called by the dist target with DIST_DIR, INSTALL_FILE, UNINSTALL_FILE, OSTREL_FILE,
# RUNTIME_DIR and MANIFEST_FILE; a file that does not exist yet is reported and left out.

file(REMOVE_RECURSE "${DIST_DIR}")
file(MAKE_DIRECTORY "${DIST_DIR}")

set(missing "")
function(ship source shipped_name what)
    if(source AND EXISTS "${source}")
        file(COPY_FILE "${source}" "${DIST_DIR}/${shipped_name}")
    else()
        set(missing "${missing}\n  ${shipped_name}: ${what}" PARENT_SCOPE)
    endif()
endfunction()

ship("${OSTREL_FILE}" "Ostr0.dat" "the calculator program (target Ostrel)")
ship("${MANIFEST_FILE}" "Ostr1.dat" "the calculator's manifest")
ship("${UNINSTALL_FILE}" "uninst.dat" "the removal program (target Uninstall)")
ship("${RUNTIME_DIR}/Ostrel.pdf" "Ostrel.pdf" "the help document (target ostrel_runtime_files)")
ship("${RUNTIME_DIR}/ostrel.png" "ostrel.png" "the program icon (target ostrel_runtime_files)")
ship("${INSTALL_FILE}" "Install" "the setup program (target Install)")

# Skins travel as .os0 and .bm0; Install gives them back their own extensions.
file(GLOB descriptions "${RUNTIME_DIR}/skins/*.osk")
file(GLOB bitmaps "${RUNTIME_DIR}/skins/*.bmp")
foreach(file IN LISTS descriptions bitmaps)
    get_filename_component(name "${file}" NAME)
    string(REGEX REPLACE "\\.osk$" ".os0" name "${name}")
    string(REGEX REPLACE "\\.bmp$" ".bm0" name "${name}")
    file(COPY_FILE "${file}" "${DIST_DIR}/${name}")
endforeach()
if(NOT descriptions)
    set(missing "${missing}\n  *.os0, *.bm0: the shipped skins (target ostrel_runtime_files)")
endif()

if(missing)
    message(NOTICE "dist: ${DIST_DIR} is incomplete; not built yet:${missing}")
else()
    message(STATUS "dist: ${DIST_DIR} is complete")
endif()
