# The shortcut reader has no Qt: the desktop program and qorva-cli both link it.
add_library(qorva_link STATIC ${CMAKE_SOURCE_DIR}/app/m_Link.cpp ${CMAKE_SOURCE_DIR}/app/m_Link.h)
target_link_libraries(qorva_link PUBLIC qorva_platform)
