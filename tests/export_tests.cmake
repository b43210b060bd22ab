# Picture export, its dialog and error box, and the clipboard copy.
vermilion_add_test(test_export SOURCES test_export.cpp LIBS vermilion_output)
target_compile_definitions(test_export PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>")
add_dependencies(test_export vermilion-render)

vermilion_add_test(test_export_dialog SOURCES test_export_dialog.cpp LIBS vermilion_export_ui)

vermilion_add_test(test_clipboard SOURCES test_clipboard.cpp LIBS vermilion_output GUI)

# Pictures at a density and the SVG and PDF documents.
vermilion_add_test(test_true_size SOURCES test_true_size.cpp RenderFixtures.h LIBS vermilion_output)

# The anti-counterfeit line pattern and micro-text: the same drawing for the
# same values, true size in the SVG document (read back by rsvg-convert), the
# production outlines, and hostile values.
vermilion_add_test(test_security_marks SOURCES test_security_marks.cpp RenderFixtures.h LIBS vermilion_output)

# Stamping PDF documents; results are read back through Qt PDF.
find_package(Qt6 COMPONENTS Pdf REQUIRED)
vermilion_add_test(test_stamp SOURCES test_stamp.cpp PdfFixtures.h RenderFixtures.h LIBS vermilion_output vermilion_stamp Qt6::Pdf)
# Where the seal goes on each page, before any PDF is read.
vermilion_add_test(test_stamp_plan SOURCES test_stamp_plan.cpp LIBS vermilion_stamp)
vermilion_add_test(test_stamp_hostile SOURCES test_stamp_hostile.cpp PdfFixtures.h RenderFixtures.h LIBS vermilion_output vermilion_stamp Qt6::Pdf)
# Where a keyword is on the pages as a reader sees it: contracts written by
# soffice, turned and cropped by qpdf, the boxes compared with mutool's.
vermilion_add_test(test_keyword_search SOURCES test_keyword_search.cpp ContractFixtures.h LIBS vermilion_stamp)
target_compile_definitions(test_keyword_search PRIVATE POINTERHOLDER_TRANSITION=4)
# The seals of signatures drawn apart from their pages, for the stamping window.
vermilion_add_test(test_signature_appearances SOURCES test_signature_appearances.cpp LIBS vermilion_stamp Qt6::Pdf)
target_compile_definitions(test_signature_appearances PRIVATE POINTERHOLDER_TRANSITION=4)

# Exports without whole-picture copies; reads tall PNG files back with libpng.
find_package(PNG REQUIRED)
vermilion_add_test(test_export_bounds SOURCES test_export_bounds.cpp LIBS vermilion_output PNG::PNG)

# Progress reports of the exports, and exports stopped half way.
vermilion_add_test(test_export_progress SOURCES test_export_progress.cpp LIBS vermilion_output)

# Signed seals, checked with pdfsig and openssl; the test makes its own
# certificates and time-stamp authority.
vermilion_add_test(test_sign SOURCES test_sign.cpp PdfFixtures.h RenderFixtures.h LIBS vermilion_output vermilion_sign Qt6::Pdf)
target_compile_definitions(test_sign PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>" POINTERHOLDER_TRANSITION=4)
add_dependencies(test_sign vermilion-render)
# The words for a signature's findings: states, chain faults (in both
# languages; the English texts come with the renderer), times.
vermilion_add_test(test_signature_findings SOURCES test_signature_findings.cpp LIBS vermilion_sign vermilion_render)

# What may change after a signature: revisions appended by hand (as an
# attacker would) and by our own stamping and signing, judged by --verify.
vermilion_add_test(test_signed_revisions SOURCES test_signed_revisions.cpp PdfFixtures.h SignFixtures.h LIBS vermilion_output vermilion_sign Qt6::Pdf)
target_compile_definitions(test_signed_revisions PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>" POINTERHOLDER_TRANSITION=4)
add_dependencies(test_signed_revisions vermilion-render)

# Signed files changed as an attacker would, and what signing refuses to read.
vermilion_add_test(test_sign_attacks SOURCES test_sign_attacks.cpp PdfFixtures.h SignFixtures.h
  LIBS vermilion_output vermilion_sign Qt6::Pdf)
target_compile_definitions(test_sign_attacks PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>" POINTERHOLDER_TRANSITION=4)
add_dependencies(test_sign_attacks vermilion-render)

# Production output: 1-bit pictures and cut outlines, read back by ezdxf
# (tests/read_outlines.py under Debian's /usr/bin/python3) and rsvg-convert.
vermilion_add_test(test_production SOURCES test_production.cpp RenderFixtures.h LIBS vermilion_output)
target_compile_definitions(test_production PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>")
add_dependencies(test_production vermilion-render)

# Signatures that last (PAdES B-LT and B-LTA) against a local OCSP responder
# and time-stamp authority (tests/test-ocsp-server.py, test-tsa-server.py).
vermilion_add_test(test_sign_long_term SOURCES test_sign_long_term.cpp PdfFixtures.h SignFixtures.h
  LIBS vermilion_output vermilion_sign Qt6::Pdf Qt6::Network)
target_compile_definitions(test_sign_long_term PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>" POINTERHOLDER_TRANSITION=4)
add_dependencies(test_sign_long_term vermilion-render)

# Keywords on scanned pages read by OCR: the same contract printed to
# pictures (pdftoppm, img2pdf), the command line and a job's report.
vermilion_add_test(test_keyword_ocr SOURCES test_keyword_ocr.cpp ContractFixtures.h LIBS vermilion_stamp)
target_compile_definitions(test_keyword_ocr PRIVATE VERMILION_RENDER_EXE="$<TARGET_FILE:vermilion-render>")
target_compile_definitions(test_keyword_ocr PRIVATE POINTERHOLDER_TRANSITION=4)
add_dependencies(test_keyword_ocr vermilion-render vermilion-render-jobs)
