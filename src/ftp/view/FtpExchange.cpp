/*
 * Drives the FTP exchange from the window: it reads the settings and transfer buttons, starts one
 * FtpSequence at a time and shows how it ended. A click leads through startTransfer(), which
 * builds the plan and the runner, to run(), which stores the callbacks and starts; onFinished()
 * clears that state again and then calls the callback that fits the outcome. `m_running` tells
 * whether something is under way, so every start must first pass refuseWhileRunning(). The status
 * label, the cancel button and the flag in AppContext follow the same cycle.
 */
#include "ftp/view/FtpExchange.h"

#include "core/Failure.h"
#include "ftp/FtpClient.h"
#include "ftp/ServerSetup.h"
#include "ftp/TransferRunner.h"
#include "ftp/TransferTable.h"
#include "ui/AppContext.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"
#include "ui/StatusLabel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {
const QString CancelButtonName = QStringLiteral("FtpCancelButton");
}

FtpExchange::FtpExchange(AppContext& context, FtpControls controls, QObject* parent)
    : QObject(parent), m_context(context), m_client(new FtpClient(this)), m_serverFiles(context.folder),
      m_merger(context, m_conflicts), m_certificates(context.folder), m_controls(std::move(controls))
{
    connect(m_client, &FtpClient::passiveLearned, this, [this] { rememberDataMode(true); });
    connect(m_client, &FtpClient::activeLearned, this, [this] { rememberDataMode(false); });
    m_context.onClick(m_controls.saveSettings, [this] { Button57Click(); });
    m_context.onClick(m_controls.setUpServer, [this] { Button58Click(); });
}

FtpExchange::~FtpExchange()
{
    // Closing the window mid-transfer: the connection drops, a half download is thrown away.
    if (m_running) {
        // The sequence is a child of this object and is destroyed after this body has run, so its
        // signals must not reach onFinished() any more. That is also why the shared flag is
        // cleared by hand on the next line.
        m_running->disconnect(this);
        m_context.transferRunning = false;
    }
}

bool FtpExchange::isRunning() const
{
    return m_running != nullptr;
}

void FtpExchange::setLimits(const FtpLimits& limits)
{
    m_client->setLimits(limits);
}

void FtpExchange::cancel()
{
    // The button doubles as the permission to cancel: run() gets one only for folder operations,
    // so during a single-file transfer or the server setup this does nothing.
    if (m_running && m_cancelButton)
        m_running->cancel();
}

FtpLogin FtpExchange::login()
{
    // The callback captures this object, so the login must not be used after the exchange is gone.
    return FtpLogin{m_settings.host, m_port, m_settings.login, m_settings.password, m_settings.passive,
        m_settings.encryption, [this](const ServerCertificate& certificate) { return judgeCertificate(certificate); }};
}

// The question comes up before anything but "AUTH TLS" has gone to the server.
CertificateVerdict FtpExchange::judgeCertificate(const ServerCertificate& certificate)
{
    return m_certificates.judge(certificate, [this](const ServerCertificate& shown) {
        return m_context.dialogs.question(m_context.mainWindow, QStringLiteral("Сертификат сервера FTP"),
            QStringLiteral("Сервер FTP «%1» предъявил сертификат, который не подтверждают центры сертификации этого "
                           "компьютера (так бывает, когда сертификат выпустил сам владелец сервера).\n\nОтпечаток "
                           "SHA-256:\n%2\n\nСверьте его с отпечатком, который сообщил администратор сервера. "
                           "Доверять этому сертификату? Ответ запомнится для этого сервера и логина; пока вы не "
                           "ответили, серверу ничего не отправлено.")
                .arg(shown.host, shown.fingerprint));
    });
}

// A server that cannot reach this computer will not reach it next time either, and one that
// refuses passive connections will refuse them again: what worked last is kept, for this run
// and in the settings file.
void FtpExchange::rememberDataMode(bool passive)
{
    if (m_settings.passive == passive)
        return;
    m_settings.passive = passive;
    // The box has to follow, because Button57Click() reads the mode from it and would otherwise
    // save the old one back.
    m_controls.passive->setChecked(passive);
    try {
        FtpSettingsFile(m_context.folder, m_context.credentials).save(m_settings);
    } catch (const Failure&) {
        // Not kept on disk: the next start tries the other mode once more and learns again.
    }
}

void FtpExchange::loadSettings()
{
    const std::optional<FtpSettings> loaded = FtpSettingsFile(m_context.folder, m_context.credentials).load();
    // With nothing loaded, the controls and the settings in memory stay as they are.
    if (!loaded)
        return;
    m_settings = *loaded;
    m_controls.host->setText(m_settings.host);
    m_controls.login->setText(m_settings.login);
    m_controls.password->setText(m_settings.password);
    m_controls.passive->setChecked(m_settings.passive);
    m_controls.connections->setValue(m_settings.connections);
    // The list's entries must stand in the order of FtpEncryption's values, because the index is
    // the value, both here and when saving.
    m_controls.encryption->setCurrentIndex(int(m_settings.encryption));
}

void FtpExchange::bindTransfer(Transfer transfer, QWidget* window, TransferControl control)
{
    // Each transfer may be bound once; a second button would replace the first in `m_bound` while
    // both stayed connected.
    Q_ASSERT(!m_bound[std::size_t(transfer)]);
    m_bound[std::size_t(transfer)] = control.button;
    // The label handed in must be the one the table names, because statusShown reports the table's
    // name for it.
    Q_ASSERT(control.statusLabel->objectName() == transferOperation(transfer).statusLabel);
    QLabel* label = control.statusLabel;
    const TransferKind kind = transferOperation(transfer).kind;
    // Made at binding time, so startTransfer() only has to look the button up by its label.
    if (kind == TransferKind::FolderDownload || kind == TransferKind::FolderUpload)
        cancelButtonOn(label);
    connect(control.button, &QAbstractButton::clicked, this,
        [this, transfer, window, label] { m_context.run([&] { startTransfer(transfer, window, label); }); });
}

QAbstractButton* FtpExchange::boundButton(Transfer transfer) const
{
    return m_bound[std::size_t(transfer)];
}

// Shown at the right end of the status label while a folder operation on its tab runs.
QToolButton* FtpExchange::cancelButtonOn(QLabel* label)
{
    // Download and upload of one folder share a label, Label37 for the collections for example, so
    // the second binding gets the button already made. A widget can hold only one layout, so a
    // second pass below would not work.
    if (QToolButton* made = m_cancelButtons.value(label))
        return made;
    auto* button = new QToolButton(label);
    button->setObjectName(CancelButtonName);
    button->setText(QStringLiteral("Отменить"));
    button->setToolTip(QStringLiteral("Остановить обмен: уже полученные файлы останутся, остальные не изменятся"));
    button->hide();
    auto* layout = new QHBoxLayout(label);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, &FtpExchange::cancel);
    m_cancelButtons.insert(label, button);
    return button;
}

void FtpExchange::Button57Click()
{
    FtpSettings typed{m_controls.host->text(), m_controls.login->text(), m_controls.password->text(),
        m_controls.passive->isChecked()};
    typed.connections = m_controls.connections->value();
    // An empty selection gives index -1, which becomes 0; anything above Off becomes Off.
    typed.encryption = FtpEncryption(std::clamp(m_controls.encryption->currentIndex(), 0, int(FtpEncryption::Off)));
    // Saved before `m_settings` is replaced, so if saving throws, the running program keeps its
    // former settings. An unsaved password comes back as false instead, and the typed settings
    // then still apply.
    const bool passwordStored = FtpSettingsFile(m_context.folder, m_context.credentials).save(typed);
    m_settings = typed;
    m_serverTakes = 0; // perhaps another server, or one set up anew
    if (!passwordStored) {
        m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Сохранение."),
            QStringLiteral("Сервер и логин FTP сохранены, но пароль сохранить не удалось: "
                           "хранилище паролей системы недоступно. До закрытия программы "
                           "пароль действует; после перезапуска введите его снова."),
            BoxIcon::Error);
        return;
    }
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Сохранение."),
        QStringLiteral("Сохранение данных FTP произошло успешно."), BoxIcon::Information);
}

void FtpExchange::Button58Click()
{
    if (refuseWhileRunning())
        return;
    const auto announce = [this] {
        m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Настройка FTP"),
            QStringLiteral("Настройка FTP произошла успешно."), BoxIcon::Information);
    };
    // The setup goes through the same run() as transfers, so it blocks them while it lasts. It has
    // no cancel button and no follow-up here; the success message is handed to the sequence
    // itself.
    run(new ServerSetup(*m_client, login(), announce, this), {});
}

bool FtpExchange::refuseWhileRunning() const
{
    if (!m_running)
        return false;
    return m_context.refuseWhileTransferRunning();
}

void FtpExchange::startTransfer(Transfer transfer, QWidget* window, QLabel* statusLabel)
{
    const TransferOperation operation = transferOperation(transfer);
    if (refuseWhileRunning())
        return;
    if (operation.needsSignIn && !m_context.state.signedIn()) {
        m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Извините, но у вас нет прав выгружать инфу."),
            QStringLiteral("Попробуйте зайти в программу под своим логином"), BoxIcon::Error);
        return;
    }
    // Everything is copied at the moment of the click, so a later change in the lists or the name
    // box doesn't alter a transfer already started.
    TransferSources sources;
    sources.signedInNick = m_context.state.signedInNick();
    sources.taxComboText = m_controls.collectionName();
    sources.taxComboItems = m_context.state.collectionNames.stringList();
    sources.orderItems = m_context.state.orderNames.stringList();
    sources.selectedOrder = m_controls.selectedOrder();
    // Only `refusal` stops here. A plan with a `nameError` still goes to the runner, which gets
    // the whole plan.
    const TransferPlan plan = planTransfer(operation, sources);
    if (!plan.refusal.isEmpty())
        return showStandardError(m_context.dialogs, m_context.mainWindow, plan.refusal);

    // The label can be destroyed while the transfer runs; the guarded pointer then skips it, and
    // the signal is still emitted.
    QPointer<QLabel> label = statusLabel;
    const QString labelName = operation.statusLabel;
    const auto showStatus = [this, label, labelName](const QString& text) {
        if (label)
            label->setText(text);
        emit statusShown(labelName, text);
    };
    const bool folderOperation = plan.kind == TransferKind::FolderDownload || plan.kind == TransferKind::FolderUpload;
    QAbstractButton* cancelButton = folderOperation ? m_cancelButtons.value(statusLabel) : nullptr;
    auto* runner = new TransferRunner(*m_client, login(), m_context.folder, plan, folderConnections(), showStatus, this);
    // onFinished() calls this after deleteLater(), so the runner is held by a guarded pointer.
    // Without a runner, or with an empty final status, the label goes back to Free.
    const auto afterSuccess = [this, plan, showStatus, runner = QPointer<TransferRunner>(runner)] {
        const QString status = runner ? runner->finalStatus() : QString();
        showStatus(status.isEmpty() ? StatusTexts::Free : status);
        runFollowUp(plan);
    };
    // Files already fetched are new on disk, so the lists show them.
    const auto afterCancel = [this, plan, showStatus] {
        showStatus(FtpStatus::Cancelled);
        runFollowUp(plan);
    };
    runner->watchServerFiles(m_serverFiles, ServerFileMemory::serverKey(m_settings.host, m_settings.login),
        [this, owner = QPointer<QWidget>(window)](const QString& name, bool several) {
            return askOverwrite(owner, name, several);
        });
    runner->mergeChangedTables([this, owner = QPointer<QWidget>(window)](const TransferRunner::MergeRequest& request) {
        return m_merger.merge(request, owner);
    });
    // Set only for plans that ask for it; onFinished() takes it and clears it, so it can't carry
    // over to the next transfer.
    if (plan.freeAfterFailure)
        m_afterFailure = [showStatus] { showStatus(StatusTexts::Free); };
    run(runner, afterSuccess, afterCancel, cancelButton);
}

// A server that refused some connections will refuse them again in this run.
int FtpExchange::folderConnections() const
{
    // Zero means no limit has been learned yet. With 4 connections in the settings and 2 taken by
    // the server the result is 2; with 0 learned it stays 4.
    return m_serverTakes > 0 ? std::min(m_settings.connections, m_serverTakes) : m_settings.connections;
}

TransferRunner::Overwrite FtpExchange::askOverwrite(QWidget* owner, const QString& name, bool several) const
{
    using Overwrite = TransferRunner::Overwrite;
    const QString caption = QStringLiteral("Выгрузка на сервер");
    const QString text =
        QStringLiteral("Файл «%1» на сервере изменён после вашей последней загрузки. Перезаписать его?").arg(name);
    if (!several)
        return m_context.dialogs.question(owner, caption, text) ? Overwrite::Yes : Overwrite::No;
    // Must keep the order of the button captions below, as the chosen position picks the answer: 1
    // is "Да для всех" and gives YesToAll. A position outside the list, such as -1, gives No, so
    // nothing is overwritten without a clear yes.
    static const QList<Overwrite> answers = {Overwrite::Yes, Overwrite::YesToAll, Overwrite::No, Overwrite::NoToAll};
    const int chosen = m_context.dialogs.choose(owner, caption, text,
        {QStringLiteral("Да"), QStringLiteral("Да для всех"), QStringLiteral("Нет"), QStringLiteral("Нет для всех")}, 2);
    return answers.value(chosen, Overwrite::No);
}

void FtpExchange::run(FtpSequence* sequence, std::function<void()> followUp, std::function<void()> afterCancel,
    QAbstractButton* cancelButton)
{
    // Overwrites the state of the previous sequence without a check, so callers must have passed
    // refuseWhileRunning() first.
    m_running = sequence;
    m_followUp = std::move(followUp);
    m_afterCancel = std::move(afterCancel);
    m_cancelButton = cancelButton;
    if (m_cancelButton)
        m_cancelButton->show();
    m_context.transferRunning = true;
    // Connected before start(), so even a sequence that finishes inside start() is noticed.
    connect(sequence, &FtpSequence::finished, this, &FtpExchange::onFinished);
    sequence->start();
}

void FtpExchange::onFinished(bool ok, const QString& message)
{
    // Kept in memory when it cannot be written, for the next transfer to try again; told only
    // when nothing else went wrong.
    QString stateFailure;
    try {
        m_serverFiles.save();
    } catch (const Failure& failure) {
        stateFailure = failure.message();
    }
    // Has to be read before `m_running` is cleared below.
    const bool cancelled = m_running && m_running->wasCancelled();
    // The server setup is no TransferRunner and is skipped. A count of 0 leaves the limit learned
    // earlier in place.
    if (const auto* runner = qobject_cast<const TransferRunner*>(m_running.data()))
        if (const int taken = runner->connectionsTaken())
            m_serverTakes = taken;
    // This slot is running on the sequence's own signal, so deleting it at once would destroy the
    // object that is still emitting.
    if (m_running)
        m_running->deleteLater();
    m_running = nullptr;
    if (m_cancelButton)
        m_cancelButton->hide();
    m_cancelButton = nullptr;
    m_context.transferRunning = false;
    // The callbacks move to locals and the members are emptied before anything is called or shown:
    // a message box runs the event loop, where the user may start the next transfer, and that one
    // fills the same members anew.
    const std::function<void()> followUp = std::move(cancelled ? m_afterCancel : m_followUp);
    m_followUp = nullptr;
    m_afterCancel = nullptr;
    const std::function<void()> afterFailure = std::move(m_afterFailure);
    m_afterFailure = nullptr;
    // Runs before the error box, so the label is already free while the message is open.
    if (!ok && !cancelled && afterFailure)
        afterFailure();
    // A failure shows its message and skips the follow-up. Success and cancel both continue with
    // the callback chosen above.
    if (!ok && !cancelled)
        showStandardError(m_context.dialogs, m_context.mainWindow, message);
    else if (followUp)
        m_context.run(followUp);
    // A successful run can bring a message too; it is shown after the follow-up, when the lists
    // are already up to date.
    if (ok && !message.isEmpty())
        showStandardError(m_context.dialogs, m_context.mainWindow, message);
    if ((ok || cancelled) && !stateFailure.isEmpty())
        showStandardError(m_context.dialogs, m_context.mainWindow, stateFailure);
    emit finished(ok, message);
}

void FtpExchange::runFollowUp(const TransferPlan& plan)
{
    if (plan.followUp == FollowUp::None)
        return;
    // The test for an empty list protects front() below.
    if (plan.followUp == FollowUp::LocalDeleteThenRefresh && !plan.files.isEmpty()) {
        // A local copy that is already gone is no error.
        if (const std::optional<QString> path = m_context.folder.fileIn(plan.localFolder, plan.files.front().name)) {
            QFile local(*path);
            if (local.exists() && !local.remove()) {
                // Refreshed before the throw, which would skip the call at the end: the order is
                // gone from the server although its local file remains.
                m_context.refreshLists();
                throw Failure(QStringLiteral("Заказ удалён с сервера, но файл «%1» на компьютере удалить не удалось: %2")
                                  .arg(QDir::toNativeSeparators(*path), local.errorString()));
            }
        }
    }
    m_context.refreshLists();
}
