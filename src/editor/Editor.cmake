# The property editor: the property grid, the custom properties, the font
# dialog and the pane that moves records in and out of the grid.
add_library(vermilion_editor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EditorSeams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorSeams.h
  ${CMAKE_CURRENT_LIST_DIR}/MillimetreProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MillimetreProperty.h
  ${CMAKE_CURRENT_LIST_DIR}/PropertiesWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertiesWnd.h
  ${CMAKE_CURRENT_LIST_DIR}/PropertyFieldTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyFieldTable.h
  ${CMAKE_CURRENT_LIST_DIR}/PropertyGridCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyGridCtrl.h
  ${CMAKE_CURRENT_LIST_DIR}/PropertyGridProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyGridProperty.h
  ${CMAKE_CURRENT_LIST_DIR}/SealColorProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealColorProperty.h
  ${CMAKE_CURRENT_LIST_DIR}/SealFontProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealFontProperty.h
  ${CMAKE_CURRENT_LIST_DIR}/SealFontSelectDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealFontSelectDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/SealIntProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealIntProperty.h
)
target_include_directories(vermilion_editor PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vermilion_editor PUBLIC vermilion_document Qt6::Widgets)
