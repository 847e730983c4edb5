// The sound settings dialog and the settings' keys.
#include "piattaforma/DialogoSuono.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>

#include <cmath>

namespace puntilinea {

namespace {

// These keys are read and written through a default QSettings, so they live under the
// application's organization and name.
const QString chiaveWpm = QStringLiteral("suono/wpm");
const QString chiaveComplessiva = QStringLiteral("suono/wpmComplessiva");
const QString chiaveFrequenza = QStringLiteral("suono/frequenza");
const QString chiaveVolume = QStringLiteral("suono/volume"); // percent

constexpr int volumePredefinito = 80;

// Full scale is loud in headphones; the volume's percent of it.
int percento(double volume)
{
    // The volume is clamped to 0..1, then rounded: 0.837 gives 84.
    return static_cast<int>(std::lround(qBound(0.0, volume, 1.0) * 100));
}

// Values out of range, written by hand or by another version, are brought within it.
puntilinea::ImpostazioniSuono ammesse(int wpm, int complessiva, int frequenza, int volume)
{
    puntilinea::ImpostazioniSuono i;
    i.wpm = qBound(puntilinea::wpmMinima, wpm, puntilinea::wpmMassima);
    // 0 means no separate overall speed, and so does one at or above the character speed. With wpm
    // 20, an overall 25 becomes 0 and 12 stays 12, unless 12 is below wpmMinima, which raises it.
    i.wpmComplessiva = complessiva == 0 || complessiva >= i.wpm ? 0 : qMax(complessiva, puntilinea::wpmMinima);
    i.frequenza = qBound(puntilinea::frequenzaMinima, frequenza, puntilinea::frequenzaMassima);
    // Volume arrives in percent and leaves as a fraction: 150 becomes 1.0.
    i.volume = qBound(0, volume, 100) / 100.0;
    return i;
}

} // namespace

puntilinea::ImpostazioniSuono LeggiImpostazioniSuono()
{
    const QSettings impostazioni;
    const puntilinea::ImpostazioniSuono predefinite;
    // A missing entry reads as its default. A non-numeric one reads as 0: a 0 character speed is
    // raised to wpmMinima, and a 0 overall speed means none.
    return ammesse(impostazioni.value(chiaveWpm, predefinite.wpm).toInt(),
                   impostazioni.value(chiaveComplessiva, 0).toInt(),
                   impostazioni.value(chiaveFrequenza, predefinite.frequenza).toInt(),
                   impostazioni.value(chiaveVolume, volumePredefinito).toInt());
}

void ScriviImpostazioniSuono(const puntilinea::ImpostazioniSuono &impostazioni)
{
    // Settings pass through the same clamps as on reading, so what is written reads back
    // unchanged.
    const puntilinea::ImpostazioniSuono i =
        ammesse(impostazioni.wpm, impostazioni.wpmComplessiva, impostazioni.frequenza, percento(impostazioni.volume));
    QSettings settings;
    settings.setValue(chiaveWpm, i.wpm);
    settings.setValue(chiaveComplessiva, i.wpmComplessiva);
    settings.setValue(chiaveFrequenza, i.frequenza);
    // The volume is stored as a whole percent, not as the fraction the settings hold.
    settings.setValue(chiaveVolume, percento(i.volume));
}

DialogoSuono::DialogoSuono(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoSuono"));
    setWindowTitle(QStringLiteral("Impostazioni suono"));

    auto *modulo = new QFormLayout;
    // Each field gets a spin box and a label whose & marks the mnemonic; the label's buddy takes
    // the focus when that key is pressed.
    auto campo = [this, modulo](QSpinBox *&spin, const char *nome, const QString &etichetta, const QString &nomeAccessibile,
                               int minimo, int massimo, const QString &suffisso) {
        spin = new QSpinBox(this);
        spin->setObjectName(QLatin1String(nome));
        spin->setRange(minimo, massimo);
        spin->setSuffix(suffisso);
        spin->setAccessibleName(nomeAccessibile);
        auto *label = new QLabel(etichetta, this);
        label->setBuddy(spin);
        modulo->addRow(label, spin);
    };
    campo(SpinWpm, "SpinWpm", QStringLiteral("&Velocità dei caratteri:"), QStringLiteral("Velocità dei caratteri"),
          puntilinea::wpmMinima, puntilinea::wpmMassima, QStringLiteral(" WPM"));
    campo(SpinComplessiva, "SpinComplessiva", QStringLiteral("Velocità &complessiva:"),
          QStringLiteral("Velocità complessiva"), puntilinea::wpmMinima, puntilinea::wpmMassima,
          QStringLiteral(" WPM"));
    campo(SpinTono, "SpinTono", QStringLiteral("&Tono:"), QStringLiteral("Tono"), puntilinea::frequenzaMinima,
          puntilinea::frequenzaMassima,
          QStringLiteral(" Hz"));
    campo(SpinVolume, "SpinVolume", QStringLiteral("V&olume:"), QStringLiteral("Volume"), 0, 100, QStringLiteral(" %"));
    SpinTono->setSingleStep(10);
    SpinVolume->setSingleStep(5);
    SpinComplessiva->setToolTip(QStringLiteral("Più bassa della velocità dei caratteri, allunga le pause tra "
                                               "lettere e parole (spaziatura Farnsworth)"));

    auto *nota = new QLabel(QStringLiteral("WPM: parole al minuto."), this);
    nota->setObjectName(QStringLiteral("LabelNota"));

    auto *bottoni = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(bottoni, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bottoni, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colonna = new QVBoxLayout(this);
    colonna->addLayout(modulo);
    colonna->addWidget(nota);
    colonna->addWidget(bottoni);
    // The dialog keeps the size the layout asks for and cannot be resized.
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpinWpm, &QSpinBox::valueChanged, this, &DialogoSuono::wpmCambiata);
    // The fields start from a default-constructed ImpostazioniSuono until the caller supplies its
    // own.
    impostaValori({});
}

void DialogoSuono::impostaValori(const puntilinea::ImpostazioniSuono &impostazioni)
{
    const puntilinea::ImpostazioniSuono i =
        ammesse(impostazioni.wpm, impostazioni.wpmComplessiva, impostazioni.frequenza, percento(impostazioni.volume));
    SpinWpm->setValue(i.wpm);
    // The maximum goes before the value: setValue clamps to the current range, so an overall speed
    // above the old maximum would be cut.
    SpinComplessiva->setMaximum(i.wpm);
    // No separate overall speed is shown as the character speed itself, at the maximum, where
    // wpmCambiata keeps it following.
    SpinComplessiva->setValue(i.wpmComplessiva == 0 ? i.wpm : i.wpmComplessiva);
    SpinTono->setValue(i.frequenza);
    SpinVolume->setValue(percento(i.volume));
}

puntilinea::ImpostazioniSuono DialogoSuono::valori() const
{
    // An overall speed left equal to the character speed comes back as 0 through ammesse.
    return ammesse(SpinWpm->value(), SpinComplessiva->value(), SpinTono->value(), SpinVolume->value());
}

void DialogoSuono::wpmCambiata(int wpm)
{
    // The overall speed goes up to the character speed, its maximum; left at it, it
    // follows it.
    const bool allaPari = SpinComplessiva->value() >= SpinComplessiva->maximum();
    // allaPari is read before setMaximum, which clamps the value when it lowers the maximum.
    // Overall 20 at wpm 20, wpm to 25: it follows to 25. Overall 15, wpm to 18: it stays 15. Wpm
    // then to 12: it is clamped to 12 and follows from then on.
    SpinComplessiva->setMaximum(wpm);
    if (allaPari)
        SpinComplessiva->setValue(wpm);
}

} // namespace puntilinea
