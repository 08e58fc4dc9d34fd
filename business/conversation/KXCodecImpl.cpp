#include "business/conversation/KXCodecImpl.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/services/KXJsonReader.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <utility>

Q_LOGGING_CATEGORY(lcCodec, "KXCodeImpl")
Q_LOGGING_CATEGORY(lcPushError, "pushmessge error:")

QHash<int, QString> KXCodecImpl::s_names;
QHash<QString, int> KXCodecImpl::s_numbers;

namespace {

const QString kCodecBusiness = QStringLiteral("business");
const QString kContent = QStringLiteral("business_content");
struct CardKey
{
    QLatin1String name; // in the body's "user"
    QString stored;     // the parameter's full name in the group "business"
};

// Every decoded message sets all of them: the full names are made once, as
// literals, so storing one copies no characters and counts no references.
const CardKey kCardKeys[] = {
    {QLatin1String("nick"), QStringLiteral("business_nick")},
    {QLatin1String("userId"), QStringLiteral("business_userId")},
    {QLatin1String("organName"), QStringLiteral("business_organName")},
    {QLatin1String("organId"), QStringLiteral("business_organId")},
    {QLatin1String("organAbbr"), QStringLiteral("business_organAbbr")},
    {QLatin1String("unionName"), QStringLiteral("business_unionName")},
    {QLatin1String("unionId"), QStringLiteral("business_unionId")},
};
constexpr int kCardKeyCount = int(sizeof(kCardKeys) / sizeof(kCardKeys[0]));

// Parses as it stands first: "&quot;" inside a valid body is text. Only a
// body that does not parse is tried again with the entity replaced.
QJsonObject parseObject(const QString &text, bool unescapeFallback)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if ((error.error != QJsonParseError::NoError || !document.isObject()) && unescapeFallback
        && text.contains(QLatin1String("&quot;"))) {
        QString replaced = text;
        replaced.replace(QLatin1String("&quot;"), QLatin1String("\""));
        document = QJsonDocument::fromJson(replaced.toUtf8(), &error);
    }
    if (error.error != QJsonParseError::NoError || document.isNull() || !document.isObject())
        return QJsonObject();
    return document.object();
}

// The text of a value as its variant form would give it, without making the
// variant for the common case of a JSON string.
QString jsonText(const QJsonValue &value)
{
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// The members of a body the decoder reads, by position.
enum BodyMember { BodyType, BodyKey, BodyContent, BodyRoommates, BodyUser, BodyMemberCount };
const QLatin1String kBodyMembers[BodyMemberCount] = {QLatin1String("type"), QLatin1String("sendMsgKey"),
                                                     QLatin1String("content"), QLatin1String("roommates"),
                                                     QLatin1String("user")};

const QString kNoText;

// What reading bodies in the plain form keeps from one body to the next on a
// thread: the reader's buffers, and the last texts of each kind, which the
// messages of a page mostly repeat and so share instead of making anew.
struct PlainState
{
    KXJsonReader reader;
    std::array<QString, kCardKeyCount> cards;
    QString typeText; // as in the body
    QString typeName; // typeText trimmed
    int type = 0;
    bool typeKnown = false;
    std::array<QString, 4> contentKeys; // by position in "content"
};

// The text of node, shared with last when they are equal.
const QString &sharedText(const KXJsonReader &reader, int node, QString &last)
{
    if (reader.kind(node) != KXJsonReader::String)
        last = reader.text(node);
    else if (last.isNull() || !reader.stringEquals(node, last))
        last = reader.string(node);
    return last;
}

// A body read by QJsonDocument: the general form.
class DocumentBody
{
public:
    explicit DocumentBody(const QJsonObject &object)
        : m_object(object)
        , m_card(object.value(kBodyMembers[BodyUser]).toObject())
    {
    }
    bool isEmpty() const { return m_object.isEmpty(); }
    bool contains(BodyMember member) const
    {
        return m_object.constFind(kBodyMembers[member]) != m_object.constEnd();
    }
    QString text(BodyMember member) const { return jsonText(m_object.value(kBodyMembers[member])); }
    QString typeName(int *type, bool *known) const
    {
        const QString name = text(BodyType).trimmed();
        *type = KXCodecImpl::typeNumber(name, known);
        return name;
    }
    bool hasCard() const { return !m_card.isEmpty(); }
    QString cardText(int index) const { return jsonText(m_card.value(kCardKeys[index].name)); }

    // f(key, value) for each member of "content", in key order.
    template<typename F>
    void forEachContent(F f) const
    {
        const QJsonObject content = m_object.value(kBodyMembers[BodyContent]).toObject();
        for (auto it = content.constBegin(); it != content.constEnd(); ++it)
            f(it.key(), it.value().toVariant());
    }

private:
    QJsonObject m_object;
    QJsonObject m_card;
};

// A body in the plain form, read in place: the common case. Each object is
// walked once, and a member named twice means its last value, as in
// DocumentBody.
class PlainBody
{
public:
    explicit PlainBody(PlainState &state)
        : m_reader(state.reader)
        , m_state(state)
    {
        const KXJsonReader &reader = m_reader;
        m_members.fill(-1);
        m_card.fill(-1);
        const int root = KXJsonReader::root();
        for (int key = reader.firstKey(root); key >= 0; key = reader.nextKey(root, key)) {
            for (int i = 0; i < BodyMemberCount; ++i) {
                if (reader.keyIs(key, kBodyMembers[i])) {
                    m_members[size_t(i)] = KXJsonReader::valueOf(key);
                    break;
                }
            }
        }
        const int user = m_members[BodyUser];
        if (user < 0 || reader.kind(user) != KXJsonReader::Object)
            return;
        for (int key = reader.firstKey(user); key >= 0; key = reader.nextKey(user, key)) {
            for (int i = 0; i < kCardKeyCount; ++i) {
                if (reader.keyIs(key, kCardKeys[i].name)) {
                    m_card[size_t(i)] = KXJsonReader::valueOf(key);
                    break;
                }
            }
        }
    }
    bool isEmpty() const { return m_reader.isEmptyObject(KXJsonReader::root()); }
    bool contains(BodyMember member) const { return m_members[member] >= 0; }
    QString text(BodyMember member) const
    {
        return m_members[member] < 0 ? QString() : m_reader.text(m_members[member]);
    }
    // A page mostly repeats one type: its name and number are looked up once.
    QString typeName(int *type, bool *known) const
    {
        const int node = m_members[BodyType];
        if (node < 0 || m_reader.kind(node) != KXJsonReader::String) {
            const QString name = text(BodyType).trimmed();
            *type = KXCodecImpl::typeNumber(name, known);
            return name;
        }
        if (m_state.typeText.isNull() || !m_reader.stringEquals(node, m_state.typeText)) {
            m_state.typeText = m_reader.string(node);
            m_state.typeName = m_state.typeText.trimmed();
            m_state.type = KXCodecImpl::typeNumber(m_state.typeName, &m_state.typeKnown);
        }
        *type = m_state.type;
        *known = m_state.typeKnown;
        return m_state.typeName;
    }
    bool hasCard() const
    {
        return m_members[BodyUser] >= 0 && !m_reader.isEmptyObject(m_members[BodyUser]);
    }
    // The messages of a page come from a few senders, each with the same
    // card: a text equal to the last one of its kind shares that one's data
    // instead of taking memory of its own.
    const QString &cardText(int index) const
    {
        const int value = m_card[size_t(index)];
        if (value < 0)
            return kNoText;
        return sharedText(m_reader, value, m_state.cards[size_t(index)]);
    }

    // The same order as DocumentBody's: by key, the last of equal keys.
    template<typename F>
    void forEachContent(F f) const
    {
        const int content = m_members[BodyContent];
        if (content < 0 || m_reader.isEmptyObject(content))
            return;
        QVarLengthArray<std::pair<QString, int>, 8> members;
        for (int key = m_reader.firstKey(content); key >= 0; key = m_reader.nextKey(content, key)) {
            const size_t at = size_t(members.size());
            members.append({at < m_state.contentKeys.size() ? sharedText(m_reader, key, m_state.contentKeys[at])
                                                            : m_reader.string(key),
                            KXJsonReader::valueOf(key)});
        }
        if (members.size() > 1) {
            std::stable_sort(members.begin(), members.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
        }
        for (int i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i + 1].first == members[i].first)
                continue;
            f(members[i].first, m_reader.variant(members[i].second));
        }
    }

private:
    const KXJsonReader &m_reader;
    PlainState &m_state;
    std::array<int, BodyMemberCount> m_members;
    std::array<int, kCardKeyCount> m_card;
};

template<typename Body>
void decodeBody(KXMessage *message, const Body &object, const QString &body)
{
    if (object.isEmpty()) {
        if (!body.trimmed().isEmpty())
            qCWarning(lcCodec).noquote() << "body is not a JSON object, message" << message->getID() << "dropped";
        return;
    }
    int type = 0;
    bool known = false;
    const QString name = object.typeName(&type, &known);
    if (!known) {
        qCWarning(lcCodec).noquote() << "unknown type:" + name;
        return;
    }
    ChatMessage *chat = static_cast<ChatMessage *>(message);
    chat->setType(unsigned(type));
    chat->setID(object.text(BodyKey).trimmed());
    // Values are read as their variant forms, as a map of the whole object
    // would give them, without building that map for every message.
    QString text;
    object.forEachContent([chat, &text](const QString &key, const QVariant &value) {
        if (key == QLatin1String("text"))
            text = value.toString();
        chat->setContentParam(key, value);
    });
    chat->setBody(text);
    if (object.contains(BodyRoommates))
        chat->setRoommates(object.text(BodyRoommates));
    if (object.hasCard()) {
        for (int i = 0; i < kCardKeyCount; ++i)
            chat->setExtendParam(kCardKeys[i].stored, object.cardText(i), QString());
    }
}

} // namespace

KXCodecImpl::KXCodecImpl()
{
    if (!s_names.isEmpty())
        return;
    const QList<QPair<int, const char *>> pairs = {
        {2, "text"},     {3, "echo"},  {5, "image"}, {6, "file"},  {7, "audio"},
        {8, "inquiry"},  {9, "quote"}, {10, "order"}, {11, "link"}, {12, "notice"},
        {13, "card"},    {14, "pay"},  {15, "pack"}, {16, "read"},
    };
    for (const auto &pair : pairs)
        s_names.insert(pair.first, QString::fromLatin1(pair.second));
    for (auto it = s_names.cbegin(); it != s_names.cend(); ++it)
        s_numbers.insert(it.value(), it.key());
    // An emoticon travels as text and arrives as a text message.
    s_names.insert(4, QStringLiteral("text"));
}

QString KXCodecImpl::typeName(int type)
{
    return s_names.value(type);
}

int KXCodecImpl::typeNumber(const QString &name, bool *known)
{
    *known = s_numbers.contains(name);
    return s_numbers.value(name);
}

QString KXCodecImpl::encode(KXMessage message)
{
    IContextService *context = contextService();
    QVariantMap body;
    body.insert(QStringLiteral("sendMsgKey"), message.getID());
    body.insert(QStringLiteral("type"), typeName(int(message.getType())));
    QVariantMap content;
    const QHash<QString, QVariant> params = message.getExtendParams(kContent);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        content.insert(it.key(), it.value());
    body.insert(QStringLiteral("content"), content);

    KXSession *session = context->GetSession(message.getSessionId());
    QVariantMap card;
    if (message.getType() == 12 && session && session->getType() == 1
        && session->getID().contains(QLatin1String("zibprojectroom_"))) {
        for (const char *key : {"nick", "userId", "organName", "organId", "organAbbr"})
            card.insert(QLatin1String(key), session->getExtendParam(QLatin1String(key), kCodecBusiness).toString());
    } else {
        KXUser *self = context->GetMySelf();
        const QString sender = message.getSenderId();
        KXUser *user = (sender.isEmpty() || (self && sender == self->getID())) ? self : context->GetUser(sender);
        // An unknown sender gets an empty card rather than none.
        card.insert(QStringLiteral("nick"), user ? user->getName() : QString());
        card.insert(QStringLiteral("userId"),
                    user ? user->getExtendParam(QStringLiteral("userId"), kCodecBusiness).toString() : QString());
        card.insert(QStringLiteral("organName"), user ? user->getOrgName() : QString());
        card.insert(QStringLiteral("organId"), user ? user->getOrgId() : QString());
        card.insert(QStringLiteral("organAbbr"), user ? user->getOrgsName() : QString());
    }
    for (const char *key : {"unionName", "unionId"}) {
        const QString name = QLatin1String(key);
        QString value;
        if (message.containsExtendParam(name, kCodecBusiness))
            value = message.getExtendParam(name, kCodecBusiness).toString();
        else if (session)
            value = session->getExtendParam(name, kCodecBusiness).toString();
        card.insert(name, value);
    }
    body.insert(QStringLiteral("user"), card);
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact));
}

void KXCodecImpl::decode(KXMessage *message, QString body)
{
    if (!message)
        return;
    // Most bodies are in the plain form and are read in place; the reader's
    // buffers are kept from one body to the next.
    thread_local PlainState state;
    if (state.reader.parse(body)) {
        decodeBody(message, PlainBody(state), body);
        return;
    }
    decodeBody(message, DocumentBody(parseObject(body, true)), body);
}

void KXCodecImpl::decodeEvent(KXMessage *message, QHash<QString, QVariant> fields)
{
    if (!message)
        return;
    if (fields.contains(QStringLiteral("delay")))
        message->setDelay(true);
    QString text;
    if (fields.contains(QStringLiteral("content"))) {
        text = fields.value(QStringLiteral("content")).toString();
    } else {
        const QHash<QString, QVariant> event = fields.value(QStringLiteral("event")).toHash();
        if (event.isEmpty())
            return;
        const QHash<QString, QVariant> items = event.value(QStringLiteral("items")).toHash();
        if (items.isEmpty())
            return;
        const QHash<QString, QVariant> item = items.value(QStringLiteral("item")).toHash();
        if (item.isEmpty())
            return;
        text = item.value(QStringLiteral("content")).toString();
    }
    const QJsonObject notice = parseObject(text, false);
    if (notice.isEmpty())
        return;
    const QString type = notice.value(QStringLiteral("type")).toVariant().toString().trimmed();
    if (type == QLatin1String("1"))
        message->setType(0);
    else if (type == QLatin1String("2"))
        message->setType(1);
    const QString seq = notice.value(QStringLiteral("seq")).toVariant().toString().trimmed();
    if (seq.isEmpty())
        qCWarning(lcPushError).noquote() << text;
    message->setID(seq);
    message->setExtendParam(QStringLiteral("msg_map"), notice.toVariantMap(), kCodecBusiness);
}
