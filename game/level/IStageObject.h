#pragma once
// The contract of everything the level builder places from stage data: gates, obstacles, bridges,
// pads and enemy groups.
//
// The builder instantiates the object's template and calls ImportData at once with the object's
// own JSON record; the object configures and places itself from that record alone. ExportData
// answers the template identifier and the current record, written the way Json::ToJson writes
// records, which is the text a stage asset holds. A stage object is a Component that also
// implements this interface; the builder finds it with GetComponent<IStageObject>().
#include <string>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/Json.h"

class IStageObject {
public:
    virtual ~IStageObject() = default;

    virtual void ImportData(std::string data) = 0;
    virtual void ExportData(std::string& ID, std::string& data) = 0;

    // For ImportData: reads `data` into `record`. A record that does not read is logged with the
    // object's identifier and the start of the text, and `record` keeps what it held, so the object
    // stays at its template's values instead of taking half a record.
    template <class Record>
    static bool ReadRecord(std::string_view objectID, std::string_view data, Record& record) {
        std::string why;
        if (Json::FromJson(data, record, &why)) return true;
        Debug::LogError("Stage object '" + std::string(objectID) + "': its record " +
                        Json::Excerpt(data) + " does not read (" + why +
                        "); it keeps its template's values");
        return false;
    }

    // For ExportData: the record as a stage asset stores it.
    template <class Record>
    static std::string WriteRecord(const Record& record) {
        return Json::ToJson(record);
    }

protected:
    IStageObject() = default;
    IStageObject(const IStageObject&) = default;
    IStageObject& operator=(const IStageObject&) = default;
};
