# Build-time data tools and the data they make, placed in the program folder.
# Each tool is tools/<name>.cpp linked against the core library.
file(GLOB PVZ_TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
foreach(tool_src ${PVZ_TOOL_SOURCES})
  get_filename_component(tool_name ${tool_src} NAME_WE)
  add_executable(${tool_name} ${tool_src})
  target_link_libraries(${tool_name} PRIVATE pvz_core)
endforeach()

set(PVZ_DATA_OUTPUTS)
if(TARGET mkweather)
  add_custom_command(
    OUTPUT ${PVZ_PROGRAM_DIR}/USA.WEA ${PVZ_PROGRAM_DIR}/WORLD.WEA
    COMMAND mkweather ${CMAKE_SOURCE_DIR}/data/weather/monthly.csv ${PVZ_PROGRAM_DIR}
    DEPENDS mkweather ${CMAKE_SOURCE_DIR}/data/weather/monthly.csv
    COMMENT "Building the weather files")
  list(APPEND PVZ_DATA_OUTPUTS ${PVZ_PROGRAM_DIR}/USA.WEA ${PVZ_PROGRAM_DIR}/WORLD.WEA)
endif()
if(TARGET mkdefaults)
  add_custom_command(
    OUTPUT ${PVZ_PROGRAM_DIR}/Defaults.PVZ
    COMMAND mkdefaults ${CMAKE_SOURCE_DIR}/data/defaults.txt ${PVZ_PROGRAM_DIR}/USA.WEA ${PVZ_PROGRAM_DIR}/Defaults.PVZ
    DEPENDS mkdefaults ${CMAKE_SOURCE_DIR}/data/defaults.txt ${PVZ_PROGRAM_DIR}/USA.WEA
    COMMENT "Building the default case")
  list(APPEND PVZ_DATA_OUTPUTS ${PVZ_PROGRAM_DIR}/Defaults.PVZ)
endif()
add_custom_target(pvz_data ALL DEPENDS ${PVZ_DATA_OUTPUTS})
add_dependencies(core_tests pvz_data)
# The calculation tests run the command-line calculator and the station runner.
foreach(tool pvz-calc pvz-stations)
  if(TARGET ${tool})
    add_dependencies(core_tests ${tool})
  endif()
endforeach()
