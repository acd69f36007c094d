/*
 * Gives QML a read-only view of an encoder row that C++ code fills. The row owns its parameters,
 * and each parameter holds one replaceable value object. Changes travel upwards as signals: a
 * value's text signal is repeated by its parameter, and a slot's visibility signal is turned into
 * one of the row's own. Touch state lives in a separate object that has no link to the row.
 */
#pragma once

#include "viewmodels/erp/erp_value_models.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <string_view>

// The eight encoder slots of a page: each parameter with its names and the
// value object that draws it, the row with its paging, and which encoders
// are touched. An index outside 0-7 changes nothing and logs a warning.
// GUI thread.
namespace vq::odr::renderer {

// Normally holds a value object. If that object is destroyed from outside, the text getters return
// empty texts until setValueString puts a blank object in its place.
class ErpParameter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged FINAL)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged FINAL)
    Q_PROPERTY(QString sectionName READ sectionName NOTIFY sectionNameChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged FINAL)
    Q_PROPERTY(BaseErpValueModel* value READ value NOTIFY valueChanged FINAL)

public:
    // Starts with a blank BaseErpValueModel, so value() is not null before the first setValue.
    explicit ErpParameter(QObject* parent = nullptr);

    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void setSectionName(const QString& name);
    void setName(const QString& name);
    // Installs another value object and adopts it; null installs an empty
    // one. The old one is deleted later with `deleteOld`, else only its
    // texts stop reaching this parameter. Signals every time it installs.
    void setValue(BaseErpValueModel* value, bool deleteOld);
    // The held value's texts; a missing value is replaced by an empty one.
    void setValueString(const QString& text, std::string_view accessible);

    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }
    QString sectionName() const { return sectionName_; }
    QString name() const { return name_; }
    // Null after the held object was destroyed elsewhere, so check it before use.
    BaseErpValueModel* value() const { return value_; }
    // Not a property, so QML reads the text from `value`. C++ listeners can connect to
    // valueStringChanged here once and keep that connection across value swaps.
    QString valueString() const;
    std::string_view accessibleText() const;

signals:
    void visibleChanged();
    void enabledChanged();
    void sectionNameChanged();
    void nameChanged();
    void valueChanged();
    void valueStringChanged();

private:
    // Stores, adopts and connects the value but emits nothing; a caller that has to announce the
    // swap emits valueChanged itself.
    void hold(BaseErpValueModel* value);

    // Hidden at first, so a new row reports anyParameterVisible as false.
    bool visible_ = false;
    bool enabled_ = true;
    QString sectionName_;
    QString name_;
    // QPointer turns null when the object dies, which the null checks in the text methods rely on.
    QPointer<BaseErpValueModel> value_;
};

// The parameters are made in the constructor and never replaced, which is why erp0 to erp7 can be
// CONSTANT. What changes is their content, announced by each parameter's own signals.
class ErpRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpParameter* erp0 READ erp0 CONSTANT)
    Q_PROPERTY(ErpParameter* erp1 READ erp1 CONSTANT)
    Q_PROPERTY(ErpParameter* erp2 READ erp2 CONSTANT)
    Q_PROPERTY(ErpParameter* erp3 READ erp3 CONSTANT)
    Q_PROPERTY(ErpParameter* erp4 READ erp4 CONSTANT)
    Q_PROPERTY(ErpParameter* erp5 READ erp5 CONSTANT)
    Q_PROPERTY(ErpParameter* erp6 READ erp6 CONSTANT)
    Q_PROPERTY(ErpParameter* erp7 READ erp7 CONSTANT)
    Q_PROPERTY(bool anyParameterVisible READ anyParameterVisible NOTIFY anyParameterVisibleChanged FINAL)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged FINAL)
    Q_PROPERTY(int numPages READ numPages NOTIFY numPagesChanged FINAL)

public:
    // Sizes the array and bounds parameter(). The erp0 to erp7 properties are written out by hand
    // and must match it.
    static constexpr int slot_count = 8;

    explicit ErpRowModel(QObject* parent = nullptr);

    // Null outside 0-7.
    ErpParameter* parameter(int index) const;

    // The page is not checked against numPages, so the two can be set in either order.
    void setCurrentPage(int page);
    void setNumPages(int count);
    // No page selected: -1.
    void resetCurrentPage() { setCurrentPage(-1); }
    // Page name, group name and type have signals but are not declared as properties, so a QML
    // binding cannot read them.
    void setPageName(const QString& name);
    void setPageGroupName(const QString& name);
    void setPageType(std::uint8_t type);
    // Adopts the value and schedules the slot's old one for deletion, so do not keep pointers to
    // the old one.
    void setParameterValue(int index, BaseErpValueModel* value);
    // Only when the slot holds a discrete value.
    void setDiscreteValue(int index, int value);
    void setAllParametersVisible(bool visible);

    int currentPage() const { return currentPage_; }
    int numPages() const { return numPages_; }
    QString pageName() const { return pageName_; }
    QString pageGroupName() const { return pageGroupName_; }
    std::uint8_t pageType() const { return pageType_; }
    // Computed from the slots on each read. Its signal says that some slot's visibility changed,
    // not that this result did: hiding slot 3 while slot 0 is shown signals and still gives true.
    bool anyParameterVisible() const;

    ErpParameter* erp0() const { return parameters_[0]; }
    ErpParameter* erp1() const { return parameters_[1]; }
    ErpParameter* erp2() const { return parameters_[2]; }
    ErpParameter* erp3() const { return parameters_[3]; }
    ErpParameter* erp4() const { return parameters_[4]; }
    ErpParameter* erp5() const { return parameters_[5]; }
    ErpParameter* erp6() const { return parameters_[6]; }
    ErpParameter* erp7() const { return parameters_[7]; }

signals:
    void currentPageChanged();
    void numPagesChanged();
    void pageNameChanged();
    void pageGroupNameChanged();
    void pageTypeChanged();
    void anyParameterVisibleChanged();

private:
    // parameter() plus a warning for a bad index; `operation` is the calling setter's name, used
    // only in that message.
    ErpParameter* slot(int index, const char* operation) const;

    // Children of the row, deleted with it.
    std::array<QPointer<ErpParameter>, slot_count> parameters_;
    // Starts at 0, so "no page selected" has to be set with resetCurrentPage.
    int currentPage_ = 0;
    int numPages_ = 0;
    QString pageGroupName_;
    QString pageName_;
    std::uint8_t pageType_ = 0;
};

// Bit i of the mask: encoder i touched.
class ErpTouchStateViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool erp0Touched READ erp0Touched NOTIFY touched0Changed)
    Q_PROPERTY(bool erp1Touched READ erp1Touched NOTIFY touched1Changed)
    Q_PROPERTY(bool erp2Touched READ erp2Touched NOTIFY touched2Changed)
    Q_PROPERTY(bool erp3Touched READ erp3Touched NOTIFY touched3Changed)
    Q_PROPERTY(bool erp4Touched READ erp4Touched NOTIFY touched4Changed)
    Q_PROPERTY(bool erp5Touched READ erp5Touched NOTIFY touched5Changed)
    Q_PROPERTY(bool erp6Touched READ erp6Touched NOTIFY touched6Changed)
    Q_PROPERTY(bool erp7Touched READ erp7Touched NOTIFY touched7Changed)

public:
    explicit ErpTouchStateViewModel(QObject* parent = nullptr) : QObject(parent) {}

    // Signals each changed encoder from 0 up; bits above 7 are kept silently.
    void setTouchMask(std::uint32_t mask);
    // The whole mask as last set, including bits above 7.
    std::uint32_t touchMask() const { return mask_; }
    // The range check comes before the shift, because shifting by a negative count or by 32 and
    // more is undefined. With mask 0x08 encoder 3 gives true; encoder 8 gives false whatever the
    // mask.
    bool touched(int encoder) const { return encoder >= 0 && encoder < 8 && (mask_ & (1U << encoder)) != 0; }

    bool erp0Touched() const { return touched(0); }
    bool erp1Touched() const { return touched(1); }
    bool erp2Touched() const { return touched(2); }
    bool erp3Touched() const { return touched(3); }
    bool erp4Touched() const { return touched(4); }
    bool erp5Touched() const { return touched(5); }
    bool erp6Touched() const { return touched(6); }
    bool erp7Touched() const { return touched(7); }

signals:
    void touched0Changed();
    void touched1Changed();
    void touched2Changed();
    void touched3Changed();
    void touched4Changed();
    void touched5Changed();
    void touched6Changed();
    void touched7Changed();

private:
    std::uint32_t mask_ = 0;
};

}  // namespace vq::odr::renderer
