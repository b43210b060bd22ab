#pragma once

// Every seal of a request brought into a document and planned on its
// pages. Internal to the stamping library: it includes qpdf's headers.

#include "SealForm.h"
#include "StampPlan.h"

#include <QByteArray>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <optional>
#include <vector>

namespace vermilion {

struct StampRequest;

struct PlannedSeals {
    // The form of each of the request's seals, in its order; a seal given
    // twice (the same PDF) shares one form.
    std::vector<SealForm> forms;
    // The placements of every seal, seal by seal.
    StampPlan plan;
};

// Copies the request's seals into `pdf` and plans each on `pages`; a
// keyword seal's keyword is looked for in the text of `source` (the
// document's bytes, read already). Nothing, with `failure` set, when a seal
// is not a one-page PDF, a keyword is not found or a plan is refused (the
// first refusal); qpdf's exceptions pass.
std::optional<PlannedSeals> PlanSeals(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages, const QByteArray& source,
                                      const StampRequest& request, StampFailure* failure);

} // namespace vermilion
