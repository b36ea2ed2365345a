/*
 * Registers existing QObject classes with the QML type system through small structs that hold no
 * data of their own. In each struct QML_FOREIGN points the registration at the model,
 * QML_NAMED_ELEMENT sets the name QML uses, and QML_UNCREATABLE lets QML refer to the type without
 * instantiating it, its text being the error for an attempt. The model classes must be complete
 * here, hence the include of each model's header.
 */
#pragma once

// Makes the people screens' models, built in the people screen library, known to QML by type.

#include "features/people/aliases/alias_editor_model.h"
#include "features/people/screen/create_organization_form.h"
#include "features/people/screen/create_person_form.h"
#include "features/people/screen/mention_notes.h"
#include "features/people/screen/organization_detail_model.h"
#include "features/people/screen/organization_list_model.h"
#include "features/people/screen/organization_pickers.h"
#include "features/people/screen/people_list_model.h"
#include "features/people/screen/person_detail_model.h"
#include "features/people/screen/select_organization_form.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct PeopleListModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PeopleListModel)
    QML_NAMED_ELEMENT(PeopleListModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct OrganizationDetailModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::OrganizationDetailModel)
    QML_NAMED_ELEMENT(OrganizationDetailModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct OrganizationListModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::OrganizationListModel)
    QML_NAMED_ELEMENT(OrganizationListModel)
    QML_UNCREATABLE("Made by the window with its container")
};

// The model's constructor needs a container, an id and the window's seams, none of which a QML
// declaration could pass, so instances come from C++.
struct PersonDetailModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PersonDetailModel)
    QML_NAMED_ELEMENT(PersonDetailModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct CreateOrganizationFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CreateOrganizationForm)
    QML_NAMED_ELEMENT(CreateOrganizationForm)
    QML_UNCREATABLE("Made by the create dialog")
};

struct CreatePersonFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CreatePersonForm)
    QML_NAMED_ELEMENT(CreatePersonForm)
    QML_UNCREATABLE("Made by the create dialog")
};

// The person page hands this type out through its `notes` property; the registration lets QML
// resolve that property's type.
struct MentionNotesForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MentionNotes)
    QML_NAMED_ELEMENT(MentionNotes)
    QML_UNCREATABLE("Made by the person and organisation pages")
};

// Likewise the type behind the person page's `aliases` property.
struct AliasEditorModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AliasEditorModel)
    QML_NAMED_ELEMENT(AliasEditorModel)
    QML_UNCREATABLE("Made by the person and organisation pages")
};

// QML ends the sheet through the invokable pick() or close(). The result, picked(), is neither a
// property nor invokable, so it is read from C++.
struct SelectOrganizationFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SelectOrganizationForm)
    QML_NAMED_ELEMENT(SelectOrganizationForm)
    QML_UNCREATABLE("Made by the organisation picker")
};

struct AddExistingPersonFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AddExistingPersonForm)
    QML_NAMED_ELEMENT(AddExistingPersonForm)
    QML_UNCREATABLE("Made by the organisation page")
};

struct OrganizationParentFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::OrganizationParentForm)
    QML_NAMED_ELEMENT(OrganizationParentForm)
    QML_UNCREATABLE("Made by the organisation page")
};

struct CustomizeOrganizationFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CustomizeOrganizationForm)
    QML_NAMED_ELEMENT(CustomizeOrganizationForm)
    QML_UNCREATABLE("Made by the organisation page")
};

} // namespace quellory
