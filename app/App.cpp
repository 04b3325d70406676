// placeholder removed when the application lands
namespace pellorin {}
