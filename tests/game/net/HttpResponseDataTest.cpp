/*
 * Passes literal JSON to DecodeResponse and checks either the filled response or the error text.
 * The first test covers the envelope's rules through the login payload, the second decodes a
 * sample of the other payload types. Missing, null and unknown members are accepted, while a value
 * of the wrong kind rejects the whole answer.
 */
#include "game/net/HttpResponseData.h"
#include "game/net/ServerPayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HttpResponseDataTest, EnvelopeReadsMembersWithoutLetterCase) {
    // When decodes is false the code and accountId of a row are not compared.
    struct Case {
        const char* text;
        bool decodes;
        int code;
        const char* accountId;
    };
    const Case cases[] = {
        {R"({"code":200,"data":{"accountId":"A1"}})", true, 200, "A1"},
        {R"({"Code":200})", true, 200, ""},
        {R"({"message":"x"})", true, 0, ""},
        {R"({"CODE":200,"DATA":{"ACCOUNTID":"B2"},"extra":[1,2]})", true, 200, "B2"},
        {R"({"code":200,"data":null})", true, 200, ""},
        {R"({"code":"200"})", false, 0, ""},       // text is not taken for a number
        {R"({"code":2.5})", false, 0, ""},         // nor a fraction for a whole number
        {R"({"code":99999999999})", false, 0, ""}, // nor a number past an int
        {R"([{"code":200}])", false, 0, ""},
        {R"({"code":200,"data":{"accountId":{}}})", false, 0, ""},
        {"<html>502 Bad Gateway</html>", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto answer = DecodeResponse<InitLoginCallBack>(c.text, error);
        ASSERT_EQ(answer.has_value(), c.decodes) << error;
        // A rejected answer has to say why, and the continue keeps the empty optional from being
        // read below.
        if (!answer) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(answer->code, c.code);
        // Data is empty both when the member is missing and when it is null, so either case
        // compares as an empty account id.
        EXPECT_EQ(answer->data ? answer->data->accountId : "", c.accountId);
    }
}

TEST(HttpResponseDataTest, PayloadsOfEveryRequestDecode) {
    std::string error;
    // Here the payload itself is a list. The beginTime of 1700000000000 does not fit in 32 bits,
    // so it also checks that times are kept in a wider type.
    const auto activities = DecodeResponse<std::vector<ActivityData>>(
        R"({"code":200,"isSuccessful":true,"message":"ok","data":[{"activityId":"act-1","name":"Draw",
        "beginTime":1700000000000,"endTime":60000,"currentTime":0,"url":"http://h/a.html","urlTarget":1,
        "targetValue":100,"targetRepeatTimes":3,"lotteries":1,"isCompleted":false,"tips":"Go!"}]})",
        error);
    ASSERT_TRUE(activities) << error;
    EXPECT_TRUE(activities->isSuccessful);
    EXPECT_EQ(activities->message, "ok");
    ASSERT_EQ(activities->data->size(), 1u);
    const ActivityData& a = activities->data->front();
    EXPECT_EQ(a.activityId, "act-1");
    EXPECT_EQ(a.beginTime, 1700000000000);
    EXPECT_EQ(a.endTime - a.currentTime, 60000);
    EXPECT_EQ(a.url, "http://h/a.html");
    EXPECT_EQ(a.targetValue, 100);
    EXPECT_EQ(a.targetRepeatTimes, 3);
    EXPECT_EQ(a.lotteries, 1);
    EXPECT_EQ(a.tips, "Go!");

    const auto marquee = DecodeResponse<MarqueeCallBack>(
        R"({"code":200,"data":{"marquees":[{"content":"<b>Hi</b>","placeholders":[{"name":"p1","type":1,
        "value":"http://h/1.png"},{"name":"p2"}]},{"content":"bare"}]}})",
        error);
    ASSERT_TRUE(marquee) << error;
    ASSERT_EQ(marquee->data->marquees.size(), 2u);
    // The second placeholder has only a name and still counts, so its missing type and value do
    // not reject the notice.
    EXPECT_EQ(marquee->data->marquees[0].placeholders.size(), 2u);
    EXPECT_EQ(marquee->data->marquees[0].placeholders[0].value, "http://h/1.png");
    EXPECT_TRUE(marquee->data->marquees[1].placeholders.empty());

    // Conversion goes one way: the number 12 is accepted for a text member, although the text
    // "200" was refused for a number above.
    const auto lottery =
        DecodeResponse<LotteryCallBack>(R"({"code":200,"data":{"number":12,"tips":"won"}})", error);
    ASSERT_TRUE(lottery) << error;
    EXPECT_EQ(lottery->data->number, "12") << "a number where text is expected is read as its text";

    // A single object is not wrapped into a list of one.
    EXPECT_FALSE(
        DecodeResponse<std::vector<ActivityData>>(R"({"code":200,"data":{"activityId":"x"}})", error))
        << "a list payload that is not a list";
}
