# The desktop program. Everything but main() is in vermilion_app, so that the
# tests can link it.
add_library(vermilion_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AboutDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandPrompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesignCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DraftKeeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DraftRecoveryDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DraftStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstPaintProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HomePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserGuide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterfaceLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrameSealNote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrameDrafts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrameEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrameTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PasswordPrompt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewSelectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewPicking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressWork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollBarLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealOnShow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SealPrinting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignaturesPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SigningPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StampPageView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StampPdfDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StampPdfFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateFileDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplatePane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolbarCustomizeDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VermilionApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VermilionView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZoomSteps.cpp
)
target_include_directories(vermilion_app PUBLIC ${CMAKE_CURRENT_LIST_DIR})

# The home page that 访问作者网站 and the about box open: the option, or the
# user guide installed with the program.
set(VERMILION_HOMEPAGE_URL "" CACHE STRING
  "Home page opened by the program (empty: the user guide installed with it)")
set(VERMILION_WEB_URL "https://vermilion-seal.github.io/vermilion/" CACHE STRING
  "The project's web site, named in the AppStream metainfo (home page and screenshot)")
if(VERMILION_HOMEPAGE_URL)
  set(_vermilion_homepage "${VERMILION_HOMEPAGE_URL}")
else()
  set(_vermilion_homepage "file://${CMAKE_INSTALL_FULL_DOCDIR}/README.md")
endif()
# A program run from its build folder, where the installed guide is missing,
# falls back to the guide in the source tree, then to the web site.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/HomePage.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "VERMILION_HOMEPAGE_URL=\"${_vermilion_homepage}\""
  "VERMILION_SOURCE_GUIDE=\"${PROJECT_SOURCE_DIR}/README.md\""
  "VERMILION_WEB_URL=\"${VERMILION_WEB_URL}\"")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/UserGuide.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "VERMILION_INSTALLED_GUIDE=\"${CMAKE_INSTALL_FULL_DOCDIR}/README.md\""
  "VERMILION_SOURCE_GUIDE=\"${PROJECT_SOURCE_DIR}/README.md\"")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/SealPrinting.cpp ${CMAKE_CURRENT_LIST_DIR}/AboutDlg.cpp
                     ${CMAKE_CURRENT_LIST_DIR}/VermilionApp.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "VERMILION_VERSION=\"${PROJECT_VERSION}\"")
# vermilion_export_ui (app/ExportUi.cmake): the save-picture dialog and error box.
# vermilion_editor (editor/Editor.cmake): the property pane.
find_package(Qt6 COMPONENTS PrintSupport Pdf REQUIRED)
target_link_libraries(vermilion_app PUBLIC vermilion_output vermilion_export_ui vermilion_document vermilion_editor vermilion_stamp vermilion_sign
                      vermilion_design
                      Qt6::Widgets Qt6::PrintSupport Qt6::Pdf)

set(_vermilion_app_res ${PROJECT_SOURCE_DIR}/res/app)
qt_add_resources(vermilion_app vermilion_app_pictures
  PREFIX /vermilion/app
  BASE ${_vermilion_app_res}
  FILES
    ${_vermilion_app_res}/about-banner.png
    ${_vermilion_app_res}/vermilion-16.png
    ${_vermilion_app_res}/vermilion-32.png
    ${_vermilion_app_res}/vermilion-48.png
    ${_vermilion_app_res}/vermilion-256.png
    ${_vermilion_app_res}/icons/about.png
    ${_vermilion_app_res}/icons/copy.png
    ${_vermilion_app_res}/icons/pane-properties.png
    ${_vermilion_app_res}/icons/pane-templates.png
    ${_vermilion_app_res}/icons/print.png
    ${_vermilion_app_res}/icons/print-preview.png
    ${_vermilion_app_res}/icons/refresh.png
    ${_vermilion_app_res}/icons/save-picture.png
    ${_vermilion_app_res}/icons/undo.png
    ${_vermilion_app_res}/icons/redo.png
    ${_vermilion_app_res}/icons/website.png
)

# The interface in English is built in with the renderer (src/CMakeLists.txt).
# After changing texts of the interface, refresh the .ts files and translate
# what is new:
#   scripts/update-translations   (or: cmake --build build --target update_translations)
add_custom_target(update_translations
  COMMAND ${CMAKE_COMMAND} -E env LUPDATE=$<TARGET_FILE:Qt6::lupdate> ${PROJECT_SOURCE_DIR}/scripts/update-translations
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  VERBATIM)

add_executable(vermilion ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(vermilion PRIVATE vermilion_app)

install(TARGETS vermilion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_vermilion_app_res}/vermilion.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo names the web site only where it is a web address.
if(VERMILION_HOMEPAGE_URL MATCHES "^https?://")
  set(VERMILION_METAINFO_HOMEPAGE "${VERMILION_HOMEPAGE_URL}")
else()
  set(VERMILION_METAINFO_HOMEPAGE "${VERMILION_WEB_URL}")
endif()
set(VERMILION_SCREENSHOT_URL "${VERMILION_WEB_URL}default-seal.png")
configure_file(${_vermilion_app_res}/io.github.vermilion_seal.Vermilion.metainfo.xml
  ${PROJECT_BINARY_DIR}/io.github.vermilion_seal.Vermilion.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/io.github.vermilion_seal.Vermilion.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The user guide: the README and its pictures.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png"
  PATTERN man EXCLUDE)
foreach(_size 16 32 48 256)
  install(FILES ${_vermilion_app_res}/vermilion-${_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
    RENAME vermilion.png)
endforeach()

# Redraws the pictures in res/app (icons, application icon, about banner):
#   cmake --build build --target make-app-icons && build/src/make-app-icons res
add_executable(make-app-icons ${PROJECT_SOURCE_DIR}/tools/make-app-icons.cpp)
target_link_libraries(make-app-icons PRIVATE Qt6::Gui)
