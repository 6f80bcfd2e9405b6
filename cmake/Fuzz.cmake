# libFuzzer targets: fuzz/<name>.cpp, each linked against a fuzzing build of the core.
# Targets that draw plots also take the plot drawing, built the same way, and Qt Gui (its
# offscreen platform draws onto images without a display).
file(GLOB PVZ_FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*.cpp)
set(PVZ_FUZZ_DRAWING_TARGETS fuzz_plotrender)
set(PVZ_FUZZ_DRAWING_SOURCES src/plot/plotrender.cpp src/plot/drawcontext.cpp)
find_package(Qt6 REQUIRED COMPONENTS Gui)
foreach(fuzz_src ${PVZ_FUZZ_SOURCES})
  get_filename_component(fuzz_name ${fuzz_src} NAME_WE)
  add_executable(${fuzz_name} ${fuzz_src} ${PVZ_CORE_SOURCES})
  target_include_directories(${fuzz_name} PRIVATE src)
  target_compile_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
  if(fuzz_name IN_LIST PVZ_FUZZ_DRAWING_TARGETS)
    target_sources(${fuzz_name} PRIVATE ${PVZ_FUZZ_DRAWING_SOURCES})
    target_link_libraries(${fuzz_name} PRIVATE Qt6::Gui)
  endif()
endforeach()

# Longest input of a target, where the longest seed is too short: a case with all 18 monthly
# series is 8314 bytes, and the case reader also meets plot sections after them. Without an
# entry libFuzzer keeps to the length of the longest seed.
set(PVZ_FUZZ_MAX_LEN_fuzz_casefile 16384)
set(PVZ_FUZZ_MAX_LEN_fuzz_calc 8400)
# A plot section of several plots with curves and texts: four plots of two 12-point curves and
# four texts each are about 10 kB.
set(PVZ_FUZZ_MAX_LEN_fuzz_plotsection 16384)
set(PVZ_FUZZ_MAX_LEN_fuzz_plotrender 16384)
# Targets whose inputs may take the longest length at once: within the CI budget libFuzzer's
# gradual length limit would keep them near their longest seed.
set(PVZ_FUZZ_FULL_LENGTH fuzz_plotsection fuzz_plotrender)
# Targets that take another target's seeds.
set(PVZ_FUZZ_SEEDS_fuzz_calc fuzz_casefile)
set(PVZ_FUZZ_SEEDS_fuzz_plotrender fuzz_plotsection)

set(PVZ_FUZZ_SECONDS 60 CACHE STRING "How long each fuzzer runs under ctest")
foreach(fuzz_src ${PVZ_FUZZ_SOURCES})
  get_filename_component(fuzz_name ${fuzz_src} NAME_WE)
  set(corpus ${CMAKE_BINARY_DIR}/corpus/${fuzz_name})
  file(MAKE_DIRECTORY ${corpus})
  set(seed_name ${fuzz_name})
  if(DEFINED PVZ_FUZZ_SEEDS_${fuzz_name})
    set(seed_name ${PVZ_FUZZ_SEEDS_${fuzz_name}})
  endif()
  set(seeds)
  if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/seeds/${seed_name})
    set(seeds ${CMAKE_SOURCE_DIR}/fuzz/seeds/${seed_name})
  endif()
  set(length_options)
  if(DEFINED PVZ_FUZZ_MAX_LEN_${fuzz_name})
    set(length_options -max_len=${PVZ_FUZZ_MAX_LEN_${fuzz_name}})
    if(fuzz_name IN_LIST PVZ_FUZZ_FULL_LENGTH)
      list(APPEND length_options -len_control=0)
    endif()
  endif()
  add_test(NAME ${fuzz_name}
    COMMAND ${fuzz_name} -max_total_time=${PVZ_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
            ${length_options} -print_final_stats=1 ${corpus} ${seeds})
  set_tests_properties(${fuzz_name} PROPERTIES LABELS fuzz TIMEOUT 600
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;QT_QPA_PLATFORM=offscreen")
endforeach()
