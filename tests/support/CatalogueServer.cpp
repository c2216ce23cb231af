/*
 * Runs the fixture's Python catalogue server as a child process for the life of the object,
 * serving a files folder inside a temporary folder and logging each request to a file there. The
 * constructor learns the port from the server's first line of output; port stays 0 if the process
 * does not start or that line is no number, and isRunning reports just that. Tests put files in
 * place with writeFile and read the log back with getRequests.
 */
#include "tests/support/CatalogueServer.h"

#include <algorithm>
#include <iostream>

namespace nerrow::test
{

namespace
{

juce::String pythonInterpreter()
{
    // Debian's interpreter starts fastest; any python3 on the path will do.
    const juce::File system("/usr/bin/python3");
    // A bare name, looked up on the path when the process starts.
    return system.existsAsFile() ? system.getFullPathName() : juce::String("python3");
}

} // namespace

// folder is declared before root and log, so it exists when they are taken from it.
CatalogueServer::CatalogueServer(const juce::StringArray& rules, const Tls* tls)
    : root(folder.getChildFile("files")), log(folder.getChildFile("requests.log"))
{
    root.createDirectory();

    juce::StringArray command{pythonInterpreter(),
                              juce::String(NERROW_TEST_FIXTURES) + "/catalogue_server.py",
                              "--root",
                              root.getFullPathName(),
                              "--log",
                              log.getFullPathName(),
                              "--errors",
                              folder.getChildFile("errors.log").getFullPathName(),
                              "--lifetime",
                              "300"};
    for (const auto& rule : rules)
        command.addArray({"--rule", rule});
    if (tls != nullptr)
    {
        command.addArray({"--tls-cert", tls->certificate.getFullPathName(), "--tls-key",
                          tls->key.getFullPathName()});
        tlsOn = true;
    }

    process = std::make_unique<juce::ChildProcess>();
    if (!process->start(command, juce::ChildProcess::wantStdOut))
        return;

    // The first line is the port; reading blocks until the server listens or dies.
    juce::String firstLine;
    char c = 0;
    // One character at a time, so nothing past the first line is read; the line ends at a newline
    // or when output ends.
    while (process->readProcessOutput(&c, 1) == 1 && c != '\n')
        firstLine += c;

    // A line that is no number gives 0, which isRunning reads as not started.
    port = firstLine.trim().getIntValue();
    if (port <= 0)
        std::cerr << "The catalogue server did not start: \"" << firstLine << "\"\n"
                  << folder.getChildFile("errors.log").loadFileAsString() << std::endl;
}

CatalogueServer::~CatalogueServer()
{
    if (process != nullptr && process->isRunning())
    {
        // Waits up to five seconds for the killed server to exit.
        process->kill();
        process->waitForProcessToFinish(5000);
    }
}

juce::String CatalogueServer::getBaseUrl(const juce::String& host) const
{
    return juce::String(tlsOn ? "https://" : "http://") + host + ":" + juce::String(port) + "/";
}

juce::StringArray CatalogueServer::getRequests() const
{
    juce::StringArray lines;
    lines.addLines(log.loadFileAsString());
    // Drops blank lines, such as the one after a final newline.
    lines.removeEmptyStrings();
    return lines;
}

int CatalogueServer::countRequests(const juce::String& target) const
{
    const auto requests = getRequests();
    // Counts exact matches only, so the target must carry any query the request had.
    return (int) std::count(requests.begin(), requests.end(), "GET " + target);
}

juce::File CatalogueServer::writeFile(const juce::String& path, const juce::String& text) const
{
    // The text's UTF-8 bytes, without a terminating zero.
    return writeFile(path, juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

juce::File CatalogueServer::writeFile(const juce::String& path, const juce::MemoryBlock& data) const
{
    const auto file = root.getChildFile(path);
    file.getParentDirectory().createDirectory();
    // replaceWithData deletes the file for no data; an empty file is a case of its own.
    file.deleteFile();
    file.create();
    file.appendData(data.getData(), data.getSize());
    return file;
}

} // namespace nerrow::test
