# The formicor crate's own tests through cargo test, offline and --locked,
# with the target folder in the build tree. Among them, the records,
# constants and slots against a C program built from the header with the
# build's C compiler; that test must have run and passed.
#
#   cmake -DCARGO=<cargo, empty if missing> -DMANIFEST=<Cargo.toml>
#         -DTARGET_DIR=<folder> -DC_COMPILER=<cc> -DRUST_FLAGS=<flags>
#         -P rust_unit_tests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT CARGO OR CARGO MATCHES "-NOTFOUND$")
    message(FATAL_ERROR "cargo was not found when the tree was configured: run scripts/setup.sh "
        "(it installs cargo and rustc) and configure again")
endif()

set(ENV{CC} "${C_COMPILER}")
set(ENV{RUSTFLAGS} "${RUST_FLAGS}")
execute_process(COMMAND ${CARGO} test --offline --locked --manifest-path ${MANIFEST}
        --target-dir ${TARGET_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cargo test failed (${result}):\n${output}\n${errors}")
endif()
if(NOT output MATCHES "records_constants_and_slots_are_those_of_the_c_header \\.\\.\\. ok")
    message(FATAL_ERROR "the check against the C header did not run:\n${output}")
endif()
