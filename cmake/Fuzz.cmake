# libFuzzer targets: fuzz/<name>.cpp, each linked against a fuzzing build of the core.
file(GLOB PVZ_FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*.cpp)
foreach(fuzz_src ${PVZ_FUZZ_SOURCES})
  get_filename_component(fuzz_name ${fuzz_src} NAME_WE)
  add_executable(${fuzz_name} ${fuzz_src} ${PVZ_CORE_SOURCES})
  target_include_directories(${fuzz_name} PRIVATE src)
  target_compile_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()

set(PVZ_FUZZ_SECONDS 60 CACHE STRING "How long each fuzzer runs under ctest")
foreach(fuzz_src ${PVZ_FUZZ_SOURCES})
  get_filename_component(fuzz_name ${fuzz_src} NAME_WE)
  set(corpus ${CMAKE_BINARY_DIR}/corpus/${fuzz_name})
  file(MAKE_DIRECTORY ${corpus})
  set(seeds)
  if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/seeds/${fuzz_name})
    set(seeds ${CMAKE_SOURCE_DIR}/fuzz/seeds/${fuzz_name})
  endif()
  add_test(NAME ${fuzz_name}
    COMMAND ${fuzz_name} -max_total_time=${PVZ_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
            -print_final_stats=1 ${corpus} ${seeds})
  set_tests_properties(${fuzz_name} PROPERTIES LABELS fuzz TIMEOUT 600
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
