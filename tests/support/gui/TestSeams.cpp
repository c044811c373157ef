/*
 * Fakes for the platform seams that record what the program asks for and answer as the test sets
 * them. Each print job is a RecordingGraphics kept by the service in m_owned and listed in jobs,
 * while the program gets a SharedJob wrapper that it may delete; the wrapper copies its own text
 * state into the recording before each call. ScopedTestSeams installs the fakes, keeps plain
 * pointers to them for the test, and installs empty ones at the end.
 */
#include "TestSeams.h"

// The job is shared with the program: it uses the context and lets it go; the test reads it after.
namespace {
class SharedJob : public platform::Graphics
{
public:
    explicit SharedJob(std::shared_ptr<RecordingGraphics> job) : m_job(std::move(job)) {}
    void drawString(const QString& text, double x, double y, double wrapWidth) override
    {
        sync();
        m_job->drawString(text, x, y, wrapWidth);
    }
    void drawLine(double x1, double y1, double x2, double y2) override
    {
        sync();
        m_job->drawLine(x1, y1, x2, y2);
    }
    double stringWidth(const QString& text) override
    {
        sync();
        return m_job->stringWidth(text);
    }
    double lineHeight() override
    {
        sync();
        return m_job->lineHeight();
    }
    double ascent() override
    {
        sync();
        return m_job->ascent();
    }
    double descent() override
    {
        sync();
        return m_job->descent();
    }
    void nextPage() override
    {
        sync();
        m_job->nextPage();
    }
    // These do not depend on the text state, so they need no sync.
    double width() const override { return m_job->width(); }
    double height() const override { return m_job->height(); }
    bool finish() override { return m_job->finish(); }

private:
    // The program sets font, size, style and colour on the wrapper, which is a Graphics of its
    // own; without copying them first, the recording would measure and draw in its own unchanged
    // state.
    void sync()
    {
        m_job->setTextFont(textFont());
        m_job->setTextSize(textSize());
        m_job->setBold(bold());
        m_job->setItalic(italic());
        m_job->setUnderline(underline());
        m_job->setForeColor(foreColor());
    }
    std::shared_ptr<RecordingGraphics> m_job;
};
} // namespace

std::unique_ptr<platform::Graphics> TestPrintService::newJob(const Request& request)
{
    // Letter paper gives 612 × 792 points, any other paper A4's 595 × 842, both less 36 for
    // margins of 18 all round; so Letter gives 576 × 756 unless pageWidth or pageHeight is set.
    const bool letter = request.paper == QPageSize::Letter;
    auto job = std::make_shared<RecordingGraphics>(pageWidth.value_or((letter ? 612 : 595) - 36),
                                                   pageHeight.value_or((letter ? 792 : 842) - 36));
    job->refuses = jobsRefused;
    m_owned.push_back(job);
    jobs.push_back(job.get());
    return std::make_unique<SharedJob>(job);
}

std::unique_ptr<platform::Graphics> TestPrintService::printDialog(const Request& request, bool* cancelled)
{
    ++dialogs;
    papers.push_back(request.paper);
    names.append(request.name);
    if (cancelled)
        *cancelled = cancelDialog;
    // Even a cancelled dialog or a missing printer is counted, with its paper and name recorded;
    // the program then gets no job.
    if (cancelDialog || noPrinter)
        return nullptr;
    return newJob(request);
}

std::unique_ptr<platform::Graphics> TestPrintService::openPrinter(const Request& request)
{
    ++directOpens;
    papers.push_back(request.paper);
    names.append(request.name);
    if (noPrinter)
        return nullptr;
    return newJob(request);
}

bool TestPrintService::pageSetup(QString& settings)
{
    pageSetupStarts.append(settings);
    if (!confirmPageSetup)
        return false;
    settings = pageSetupResult;
    return true;
}

ScopedTestSeams::ScopedTestSeams()
{
    auto c = std::make_unique<TestConfirmation>();
    confirmation = c.get();
    platform::install(std::move(c));
    auto f = std::make_unique<TestFileDialogs>();
    fileDialogs = f.get();
    platform::install(std::move(f));
    auto p = std::make_unique<TestPrintService>();
    printService = p.get();
    platform::install(std::move(p));
    auto k = std::make_unique<TestKeyState>();
    keyState = k.get();
    platform::install(std::move(k));
    auto w = std::make_unique<TestWebOpener>();
    web = w.get();
    platform::install(std::move(w));
}

ScopedTestSeams::~ScopedTestSeams()
{
    // Each of the five seams is given an empty pointer of its own type, one for each install made
    // by the constructor.
    platform::install(std::unique_ptr<platform::Confirmation>());
    platform::install(std::unique_ptr<platform::FileDialogs>());
    platform::install(std::unique_ptr<platform::PrintService>());
    platform::install(std::unique_ptr<platform::KeyState>());
    platform::install(std::unique_ptr<platform::WebOpener>());
}

std::vector<PrintFailure> printFailures(const QString& message)
{
    // Three PrintFailure values, each with only one of its first three members true; the second
    // and the third carry the message.
    return {{true, false, false, {}}, {false, true, false, {message}}, {false, false, true, {message}}};
}
