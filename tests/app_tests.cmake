# The desktop program.
vermilion_add_test(test_view_layout SOURCES test_view_layout.cpp LIBS vermilion_app)
vermilion_add_test(test_view SOURCES test_view.cpp RenderFixtures.h SlowPicture.h LIBS vermilion_app GUI)
vermilion_add_test(test_mainframe SOURCES test_mainframe.cpp ModalFixtures.h LIBS vermilion_app GUI)
vermilion_add_test(test_app SOURCES test_app.cpp LIBS vermilion_app GUI)
# test_mainframe copies to the clipboard, which is shared by everything on the
# X server: never at the same time as another test that uses it.
set_tests_properties(test_mainframe PROPERTIES RESOURCE_LOCK "x_display;clipboard")
# Drafts of unsaved designs and their recovery at the next start.
vermilion_add_test(test_drafts SOURCES test_drafts.cpp ModalFixtures.h LIBS vermilion_app GUI)
vermilion_add_test(test_template_commands SOURCES test_template_commands.cpp LIBS vermilion_app GUI)

# Printing and the stamping window, measured at true size.
vermilion_add_test(test_printing SOURCES test_printing.cpp PdfFixtures.h RenderFixtures.h SlowPicture.h LIBS vermilion_app GUI)
vermilion_add_test(test_undo SOURCES test_undo.cpp LIBS vermilion_app GUI)

# Saving pictures off the window's thread, with progress and 取消.
vermilion_add_test(test_export_runner SOURCES test_export_runner.cpp LIBS vermilion_app GUI)
# The interface in English and in Chinese.
vermilion_add_test(test_interface_language SOURCES test_interface_language.cpp ModalFixtures.h LIBS vermilion_app GUI)

# Placing items in the preview; once more on a screen of twice the density.
vermilion_add_test(test_preview_drag SOURCES test_preview_drag.cpp LIBS vermilion_app GUI)
add_test(NAME test_preview_drag_density COMMAND test_preview_drag)
set_tests_properties(test_preview_drag_density PROPERTIES LABELS gui RESOURCE_LOCK x_display
                     ENVIRONMENT "QT_SCALE_FACTOR=2")

# The user's template folder in the template pane.
vermilion_add_test(test_template_folder SOURCES test_template_folder.cpp TemplateFixtures.h LIBS vermilion_app GUI)

# Signing from the stamping window, checked by pdfsig and by --verify.
vermilion_add_test(test_stamp_signing SOURCES test_stamp_signing.cpp ModalFixtures.h PdfFixtures.h SignFixtures.h
                   LIBS vermilion_app GUI)
target_compile_definitions(test_stamp_signing PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>" POINTERHOLDER_TRANSITION=4)
add_dependencies(test_stamp_signing vermilion-render)
