# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Files installed compressed, as Debian wants manual pages and the changelog:
# gzip -9n leaves out the name and the time, so the same text always gives
# the same bytes.
find_program(MORVIKA_GZIP gzip REQUIRED)

# morvika_install_gzipped(FILE DESTINATION [TARGET NAME])
# Compresses FILE (a file of the build tree, or made by a rule of this
# folder) into FILE.gz at build time and installs FILE.gz into DESTINATION.
# The target NAME, built by default, makes the compressed file.
function(morvika_install_gzipped file destination)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "TARGET" "")
    get_filename_component(name "${file}" NAME)
    set(compressed "${file}.gz")
    add_custom_command(
        OUTPUT "${compressed}"
        COMMAND "${MORVIKA_GZIP}" -9n --keep --force "${file}"
        DEPENDS "${file}"
        COMMENT "Compressing ${name}"
        VERBATIM)
    if(NOT arg_TARGET)
        string(MAKE_C_IDENTIFIER "gzip_${name}" arg_TARGET)
    endif()
    add_custom_target(${arg_TARGET} ALL DEPENDS "${compressed}")
    install(FILES "${compressed}" DESTINATION "${destination}")
endfunction()
